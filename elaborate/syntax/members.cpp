#include "elaborate/syntax/members.h"

#include "elaborate/nodes/access_nodes.h"
#include "elaborate/syntax/calls.h"
#include "elaborate/syntax/support.h"
#include "elaborate/toplevel/packages.h"
#include "kernel/access.h"

namespace vorn {

// It has its static type even when it is null.
template <class T>
static Node* typed_literal(T* value) {
    Node* literal = make<LiteralNode>(Any(value));
    literal->type = type_of<T*>();
    return literal;
}

Node* package_literal(FeState* state) { return typed_literal(state->package); }
Node* class_literal(FeState* state) { return typed_literal(state->class_); }

Binding* check_access(Binding* member, Symbol* name, Type* type, Form* form, FeState* state) {
    if (!binding_access_valid(member, type, state->package, state->class_))
        parse_error(form, "Can't access ", name, " in ", written_type(type));
    return member;
}

static Binding* find_member(Node* object, Symbol* name, Form* form, FeState* state) {
    if (!object->type) parse_error(form, "Dispatch on non-object");
    return check_access(get_binding(object->type, name), name, object->type, form, state);
}

static int field_offset(Node* object, Binding* field) {
    return part_offset(object->type, field) + field->offset;
}

Node* field_reference(Node* object, Binding* field) {
    if (field->constant) return make<LiteralNode>(field->initial_value);
    if (field->reached_through && field_through(field).reader)
        return system_call(field_through(field).reader, {object});
    return make<GetSlotNode>(object, field_offset(object, field), field->type);
}

static Node* compile_get_slot_1(Form* form, Node* object, Symbol* name, FeState* state) {
    if (object->type == type_of<Package*>()) return package_ref(object, name, state);
    if (is_any(object->type))
        return system_call("compiler-get-slot-value"_sym,
                           {object, make<LiteralNode>(name), package_literal(state), class_literal(state)});

    Binding* member = find_member(object, name, form, state);
    if (member->method)
        parse_error(form, "Accessing ", name, " method as slot in ", written_type(object->type));
    return field_reference(object, member);
}

Node* compile_set_slot(Form* form, FeState* state, Node* object, Symbol* name, Node* value) {
    if (object->type == type_of<Package*>()) return package_set(object, name, value, form);
    if (is_any(object->type))
        return system_call("compiler-set-slot-value"_sym, {object, make<LiteralNode>(name), value,
                                                           package_literal(state), class_literal(state)});

    Binding* member = find_member(object, name, form, state);
    if (member->constant) parse_error(form, "Can't set constant binding ", name);
    if (member->reached_through) return system_call(field_through(member).writer, {object, value});
    return make<SetSlotNode>(object, field_offset(object, member), value, member->type);
}

static Node* compile_infix_dot(Form* form, Env* env, FeState* state) {
    Node* object = compile(pop(form), env, state);
    Symbol* name = pop_last_symbol(form);
    if (!name) parse_error(form, "Bad . form");
    return compile_get_slot_1(form, object, name, state);
}

void declare_members() {
    define<compile_get_slot_1>("compile-get-slot-1");
    define<compile_set_slot>("compile-set-slot");
    define_special_form<compile_infix_dot>(":SLOT", "compile-infix-dot");
}

}  // namespace vorn
