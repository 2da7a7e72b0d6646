#include "elaborate/syntax/elements.h"

#include "elaborate/nodes/access_nodes.h"
#include "elaborate/nodes/type_nodes.h"
#include "elaborate/syntax/calls.h"
#include "elaborate/syntax/support.h"

namespace vorn {

// Null when only the running program can tell. The operation is the form's name, for the complaint.
static Type* element_type_for(const char* operation, FeState* state, Type* type) {
    if (auto* array = type_as<ArrayType>(type)) return array->etype;
    if (auto* array = type_as<StaticArrayType>(type)) return array->etype;
    if (!is_any(type))
        parse_error(state, operation, " takes an array, not a value of type ", written_type(type));
    return nullptr;
}

static Type* array_ref_element_type(FeState* state, Type* type) {
    return element_type_for("aref", state, type);
}

struct Element {
    Node* array;
    Node* index;
    Type* type;
};

static Element compile_element(Form* form, Env* env, FeState* state, const char* complaint) {
    const Any array = pop(form);
    const Any index = pop(form);
    if (index.is_void() || !is_exhausted(form)) parse_error(form, complaint);
    Node* array_node = compile(array, env, state);
    return {array_node, compile(index, env, state), array_ref_element_type(state, array_node->type)};
}

static Node* compile_aref(Form* form, Env* env, FeState* state) {
    const auto [array, index, type] = compile_element(form, env, state, "Bad aref expr");
    return type ? make<ArefNode>(array, index, type) : system_call("aref-any"_sym, {array, index});
}

Node* compile_set_element(Form* target, Node* value, Env* env, FeState* state) {
    const auto [array, index, type] = compile_element(target, env, state, "Bad set form");
    return type ? make<AsetNode>(array, index, value, type)
                : system_call("aset-any"_sym, {array, index, value});
}

static Node* compile_length(Form* form, Env* env, FeState* state) {
    Node* array = get_last_node(form, env, state);
    if (element_type_for("length", state, array->type)) return make<ArrayLengthNode>(array);
    return system_call("array-length-any"_sym, {array});
}

void declare_elements() {
    define<array_ref_element_type>("array-ref-element-type");
    define_special_form<compile_aref>("aref", "compile-aref");
    define_special_form<compile_length>("length", "compile-length");
}

}  // namespace vorn
