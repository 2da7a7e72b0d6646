// The special forms that need no more than a few lines: quote, value, doc, and those that name the rest
// vector.
#include "elaborate/syntax/calls.h"
#include "elaborate/syntax/form_lists.h"
#include "elaborate/syntax/support.h"
#include "elaborate/toplevel/form_expanders.h"
#include "kernel/any_ops.h"

namespace vorn {

static Node* compile_syntax_error(Form* form, Env*, FeState* state) { parse_error(state, pop(form)); }

static Node* compile_doc(Form*, Env*, FeState*) { return void_node; }

static Node* rest_reference(const char* form_name, Form* form, Env* env, FeState* state) {
    if (!is_exhausted(form)) parse_error(form, form_name, " takes no arguments");
    return get_reference("..."_sym, env, state);
}

static Node* compile_rest_as_is(Form* form, Env* env, FeState* state) {
    return rest_reference("rest-as-is", form, env, state);
}

static Node* compile_rest_as_list(Form* form, Env* env, FeState* state) {
    return system_call("vector->list"_sym, {rest_reference("rest-as-list", form, env, state)});
}

static Node* compile_rest_as_vector(Form* form, Env* env, FeState* state) {
    return system_call("copy-vector"_sym, {rest_reference("rest-as-vector", form, env, state)});
}

static Node* compile_quote(Form* form, Env*, FeState*) {
    Any datum = pop(form);
    if (datum.is_void()) parse_error(form, "No quoted value");
    if (auto* quoted = datum.try_as<Form*>()) datum = form_to_list(quoted);
    if (!is_exhausted(form)) parse_error(form, "too many arguments to quote");
    return make<LiteralNode>(datum);
}

static Node* compile_value(Form* form, Env* env, FeState* state) {
    const Any datum = pop(form);
    if (datum.is_void() || !is_exhausted(form)) parse_error(form, "No value");
    return compile(datum, env, state);
}

static Any construct_source_args(Rest arguments) {
    return arguments.length() == 1 ? arguments[0] : Any(copy_vector(arguments.vector));
}

static Node* compile_source(Form* form, Env* env, FeState* state) {
    auto* source = pop(form).try_as<Form*>();
    if (!source) parse_error(form, "No form for source");
    return standard_form_expander("construct-source-args"_sym, source, env, state);
}

void declare_simple_forms() {
    define_constant("rest-arg", "..."_sym);
    define_special_form<compile_syntax_error>("syntax-error", "compile-syntax-error");
    define_special_form<compile_doc>("doc", "compile-doc");
    define_special_form<compile_rest_as_is>("rest-as-is", "compile-rest-as-is");
    define_special_form<compile_rest_as_list>("rest-as-list", "compile-rest-as-list");
    define_special_form<compile_rest_as_vector>("rest-as-vector", "compile-rest-as-vector");
    define_special_form<compile_quote>("quote", "compile-quote");
    bind_special_form("QUOTE", closure<compile_quote>());
    define_special_form<compile_value>("value", "compile-value");
    define<construct_source_args>("construct-source-args");
    define<compile_source>("compile-source");
}

}  // namespace vorn
