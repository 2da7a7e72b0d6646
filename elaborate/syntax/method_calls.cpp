// {a.b ...}, {super.b ...} and invoke-method. The first dispatches on the receiver; the others use the method
// table of a class that is chosen when they are compiled.
#include "elaborate/nodes/call_nodes.h"
#include "elaborate/syntax/calls.h"
#include "elaborate/syntax/members.h"
#include "elaborate/syntax/support.h"
#include "elaborate/toplevel/packages.h"
#include "kernel/access.h"
#include "kernel/invoke.h"

namespace vorn {

// A slot is entered with the receiver as an instance of the class that introduced it.
static Type* slot_type(Binding* method) { return get_binding_1(method->binder, method->name)->type; }

static Node* compile_direct_call(Node* receiver, Type* type, Binding* method, Form* form, Env* env,
                                 FeState* state) {
    auto* call =
        make<InvokeMethodNode>(receiver, part_offset(type, method), method->offset, slot_type(method), type);
    return with_method_arguments(call, form, env, state);
}

static Node* compile_invoke_super(Type* type, Symbol* name, Form* form, Env* env, FeState* state) {
    Binding* method = check_access(get_binding_from_supers(type, name), name, type, form, state);
    const bool is_ambiguous = name == "init"_sym && type->base_classes->length > 1;
    if (method->method && !is_ambiguous) {
        for (Type* base : *type->base_classes)
            if (is_subclass_of(base, method->binder))
                return compile_direct_call(get_reference("self"_sym, env, state), base, method, form, env,
                                           state);
    }
    parse_error(form, "Bad super call");
}

// For a receiver of unknown type, which is the first of the arguments. Passing its type as well would mean
// evaluating it twice.
static Any compiler_dispatch_method(Symbol* name, Package* package, Type* accessor, Rest arguments) {
    return compiler_invoke_method(arguments[0].type, name, package, accessor, arguments);
}

static Node* compile_member_call(Node* object, Symbol* name, Form* form, Env* env, FeState* state) {
    Type* type = object->type;
    Binding* member = check_access(get_binding(type, name), name, type, form, state);
    if (!member->method)
        return compile_procedure_call(placed(field_reference(object, member), form), form, env, state);

    auto* call = make<DispatchNode>(object, part_offset(type, member), member->offset, slot_type(member));
    return with_method_arguments(call, form, env, state);
}

Node* compile_method_call(Form* head, Form* form, Env* env, FeState* state) {
    const Any receiver = pop(head);
    Symbol* name = pop_last_symbol(head);
    if (receiver == "super"_sym) {
        if (!name || !env->current_class()) parse_error(head, "Bad super call");
        return compile_invoke_super(env->current_class(), name, form, env, state);
    }

    Node* object = compile(receiver, env, state);
    if (!name) parse_error(head, "Bad . form");
    if (!object->type) parse_error(head, "Dispatch on non-object");
    if (object->type == type_of<Package*>())
        return compile_procedure_call(package_ref(object, name, state), form, env, state);
    if (is_any(object->type))
        return system_call("compiler-dispatch-method"_sym,
                           {make<LiteralNode>(name), package_literal(state), class_literal(state), object},
                           form, env, state);
    if (!is_class(object->type)) parse_error(head, "invoking method on non-class type");
    return compile_member_call(object, name, form, env, state);
}

static Node* compile_invoke_method(Form* form, Env* env, FeState* state) {
    Node* type_operand = get_next_node(form, env, state);
    Node* name_operand = get_next_node(form, env, state);
    Node* receiver = get_next_node(form, env, state);

    Type* type = type_operand->constant_type();
    Symbol* name = name_operand->constant_symbol();
    if (!type || !name)
        return system_call(
            "compiler-invoke-method"_sym,
            {type_operand, name_operand, package_literal(state), class_literal(state), receiver}, form, env,
            state);

    if (!is_class(type)) parse_error(form, "invoking method on non-class type");
    Binding* method = check_access(get_binding(type, name), name, type, form, state);
    if (!method->method) parse_error(form, name, " is not a method");
    return compile_direct_call(receiver, type, method, form, env, state);
}

void declare_method_calls() {
    define<compiler_dispatch_method>("compiler-dispatch-method");
    define<compile_invoke_super>("compile-invoke-super");
    define_special_form<compile_invoke_method>("invoke-method", "compile-invoke-method");
}

}  // namespace vorn
