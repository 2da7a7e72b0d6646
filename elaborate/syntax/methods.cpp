#include "elaborate/syntax/methods.h"

#include "elaborate/nodes/closure_node.h"
#include "elaborate/syntax/binding_syntax.h"
#include "elaborate/syntax/class_builder.h"
#include "elaborate/syntax/class_def.h"
#include "elaborate/syntax/definitions.h"
#include "elaborate/syntax/lambda.h"
#include "elaborate/syntax/no_method.h"
#include "elaborate/syntax/support.h"
#include "kernel/contexts.h"
#include "runtime/class_layout.h"

namespace vorn {

void no_method() { fail("void method"); }

static void init(MethodInfo* self, ClosedEnv* penv, Form* body) {
    self->penv = penv;
    self->body = body;
}

struct ParsedMethod {
    ProcType* type;
    MethodInfo* info;  // null without a body
};

static ParsedMethod read_method(Type* type, Symbol* name, Any result, Form* parameters, Form* body, Env* env,
                                FeState* state) {
    if (name == "init"_sym) result = "void"_sym;
    auto* builder = make<ClosedEnvBuilder>(make<MethodEnv>(definition_scope(env), type));
    ProcType* signature = parse_method_params(type, parameters, result, builder, env, state);
    builder->close();

    // Looking ahead moves the form on, but the method starts here.
    const int line = next_datum_position(body).line;
    if (is_exhausted(body)) return {signature, nullptr};
    auto* info = make<MethodInfo>(builder->env, body);
    info->line = line;
    return {signature, info};
}

static Symbol* read_method_name(Form* header, Type* type) {
    Any name = pop(header);
    if (Form* qualified = open_form(name, ":SLOT"_sym)) {
        if (pop(qualified) != type->name) parse_error(header, "class name does not match");
        name = pop(qualified);
    }
    if (!name.is<Symbol*>()) parse_error(header, "bad method syntax");
    return name.as<Symbol*>();
}

static void process_method(ClassBuilder* builder, int access, Any result, Form* header, Form* body, Env* env,
                           FeState* state) {
    const Position start = header;
    Symbol* name = read_method_name(header, builder->class_);
    const auto [type, info] = read_method(builder->class_, name, result, header, body, env, state);
    builder->add_method(name, access, type, info, start.source, start.line);
}

int parse_method(ClassBuilder* builder, Any member, Env* env, FeState* state) {
    Form* form = open_form(member, "define"_sym);
    if (!form) return false;
    const int access = parse_attributes_from_form(form);
    const auto [header, result] = split_header(pop(form));
    if (header) process_method(builder, access, result, header, form, env, state);
    return header != nullptr;
}

static void give_body(Type* type, Binding* method, MethodInfo* info, Env* env, FeState* state) {
    auto* signature = cast<ProcType>(method->type);
    ClosureNode* procedure = on_behalf_of(type, env, state, [&] {
        return compile_lambda_1(type->name, method->name, signature, info->penv, info->body, state);
    });
    procedure->line = info->line;
    Closure* closure = make_closure(0, nullptr, the_default_area());
    fill_closure(closure, procedure, state);
    method->initial_value = {signature, to_word(closure)};
}

void compile_method(Type* type, Binding* method, Env* env, FeState* state) {
    if (auto* info = method->initial_value.try_as<MethodInfo*>())
        give_body(type, method, info, env, state);
    else if (method->initial_value.is_void())
        method->initial_value = closure<no_method>();
}

// In place, so that existing instances have the new method too. Existing subclasses keep what they inherited.
static void refresh_method_tables(Type* type) {
    const Word master = type->master;
    compute_master_and_method_tables(type);
    Object* fresh = from_word<Object*>(std::exchange(type->master, master));
    for (BaseClassEntry* part : chain(type->all_base_classes)) {
        MethodTable* from = method_table(displaced(fresh, part->offset / 8));
        MethodTable* to = method_table(displaced(type->prototype(), part->offset / 8));
        for (int slot = MethodTable::init_slot; slot < from->length; slot += MethodTable::words_per_slot)
            *to->entry(slot) = *from->entry(slot);
    }
}

static Binding* find_bodiless_method(Type* type, Symbol* name, Form* header) {
    Binding* method = get_binding_1(type, name);
    if (!method) parse_error(header, "Method not found");
    if (!method->method) parse_error(header, name, " is not a method");
    if (!method->initial_value.is_void() && method->closure() != no_method_closure())
        parse_error(header, name, "is already defined match");
    return method;
}

Node* defmethod(Any class_name, Symbol* name, int, Any result, Form* header, Form* body, Env* env,
                FeState* state) {
    Binding* target = env->get_compile_time_value(class_name.as<Symbol*>(), state);
    if (!target) parse_error(header, "Target class for defmethod is not defined");
    TopLevelDef* pending = pending_definition(target);
    auto* type = (pending ? pending->cl : target->value()).try_as<Type*>();
    if (!is_class(type)) parse_error(header, "bad defmethod");

    Binding* method = find_bodiless_method(type, name, header);
    const auto [signature, info] = read_method(type, name, result, header, body, env, state);
    if (!method_type_eq(signature, cast<ProcType>(method->type)))
        parse_error(header, "defmethod type doesn't match");
    if (!info) parse_error(header, "defmethod has no body");

    if (pending && !cast<ClassDef>(pending)->already_finishing) {
        method->initial_value = info;
    } else {
        give_body(type, method, info, env, state);
        if (!type->incomplete) refresh_method_tables(type);
    }
    return void_node;
}

void declare_methods() {
    Class<"method-info", MethodInfo>()
        .field("penv", &MethodInfo::penv)
        .field("body", &MethodInfo::body)
        .field("line", &MethodInfo::line)
        .init<init>();

    define<no_method>("no-method");
    define<process_method>("process-method");
    define<parse_method>("parse-method");
    define<compile_method>("compile-method");
    define<defmethod>("defmethod");
}

}  // namespace vorn
