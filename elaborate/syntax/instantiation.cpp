// `new` and `new-in-area`. What is made depends on the type, if that is known when the form is compiled.
#include "elaborate/nodes/call_nodes.h"
#include "elaborate/syntax/calls.h"
#include "elaborate/syntax/members.h"
#include "elaborate/syntax/support.h"
#include "kernel/access.h"

namespace vorn {

static Node* generate_new_instance(Node* area, Type* type, Form* form, Env* env, FeState* state) {
    if (!new_access_valid(type, state->package))
        parse_error(form, "Can't create instance of class ", written_type(type));
    return with_method_arguments(make<NewInstanceNode>(area, type), form, env, state);
}

static Node* generate_new_array(Node* area, Type* type, Form* form, Env* env, FeState* state) {
    return make<MakeArrayNode>(area, type, get_last_node(form, env, state));
}

static Node* generate_new_static_array(Node* area, Type* type, Form* form, Env*, FeState*) {
    if (!is_exhausted(form)) parse_error(form, "new of static array takes no length");
    return make<MakeStaticArrayNode>(area, type);
}

// Always in the current area. The void argument keeps a place for the new object.
static Node* compile_runtime_new(Node*, Node* type, Form* form, Env* env, FeState* state) {
    return system_call("compiler-runtime-new"_sym, {type, package_literal(state), void_node}, form, env,
                       state);
}

Node* really_compile_new(Node* area, Node* type_operand, Form* form, Env* env, FeState* state) {
    Type* type = type_operand->constant_type();
    if (!type) return compile_runtime_new(area, type_operand, form, env, state);
    if (is_class(type)) return generate_new_instance(area, type, form, env, state);
    if (type_as<ArrayType>(type)) return generate_new_array(area, type, form, env, state);
    if (type_as<StaticArrayType>(type)) return generate_new_static_array(area, type, form, env, state);
    parse_error(form, "Can't make object of type ", written_type(type));
}

static Node* compile_new(Form* form, Env* env, FeState* state) {
    return really_compile_new(nullptr, get_next_node(form, env, state), form, env, state);
}

static Node* compile_new_in_area(Form* form, Env* env, FeState* state) {
    Node* area = get_next_node(form, env, state);
    return really_compile_new(area, get_next_node(form, env, state), form, env, state);
}

void declare_instantiation() {
    define<generate_new_instance>("generate-new-instance");
    define<generate_new_array>("generate-new-array");
    define<generate_new_static_array>("generate-new-static-array");
    define<compile_runtime_new>("compile-runtime-new");
    define<really_compile_new>("really-compile-new");
    define_special_form<compile_new>("new", "compile-new");
    define_special_form<compile_new_in_area>("new-in-area", "compile-new-in-area");
}

}  // namespace vorn
