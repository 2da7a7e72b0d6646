// `set`: of a variable, a field or an element, or of several from the results of one call.
#include "elaborate/nodes/control_nodes.h"
#include "elaborate/syntax/elements.h"
#include "elaborate/syntax/members.h"
#include "elaborate/syntax/support.h"

namespace vorn {

static Node* really_compile_set(Any target, Node* value, Form* form, Env* env, FeState* state) {
    if (auto* name = target.try_as<Symbol*>()) return env->make_assign_node(name, value, 0);
    if (Form* element = open_form(target, "aref"_sym)) return compile_set_element(element, value, env, state);

    Form* member = open_form(target, ":SLOT"_sym);
    if (!member) parse_error(target.is<Form*>() ? target : Any(form), "Bad set form");
    Node* object = get_next_node(member, env, state);
    Symbol* name = pop_last_symbol(member);
    if (!name) parse_error(member, "Bad . form");
    return compile_set_slot(member, state, object, name, value);
}

static MvVarNode* add_mv_set_var(Any target, Env* env, Form* form, FeState* state) {
    auto* result = placed(make<MvVarNode>(), form);
    result->assigner = placed(really_compile_set(target, result, form, env, state), form);
    return result;
}

static void describe_results(Array<MvVarNode*>* results, Types* types) {
    int bit_offset = 0;
    for (int i = 0; i < results->length; ++i) {
        results->at(i)->type = types->at(i);
        results->at(i)->bit_offset = bit_offset;
        bit_offset += words_of(types->at(i)) * word_bits;
    }
}

// After the first two targets, only symbols are targets; the first other datum is the call.
static Node* compile_mv_set(Any first, Any second, Any next, Form* form, Env* env, FeState* state) {
    Buffer* targets = get_buffer();
    targets->put(add_mv_set_var(first, env, form, state));
    targets->put(add_mv_set_var(second, env, form, state));
    for (; next.is<Symbol*>(); next = pop(form)) targets->put(add_mv_set_var(next, env, form, state));
    if (next.is_void() || !is_exhausted(form)) parse_error(state, "Bad mv-set form");

    auto* results = targets->take<MvVarNode*>();
    Node* call = compile(next, env, state);
    Types* types = call->mv_types();
    if (length_of(types) != results->length) parse_error(state, "Wrong number of values in mv-set form");
    describe_results(results, types);
    return make<MvSetNode>(results, call);
}

static Node* compile_set(Form* form, Env* env, FeState* state) {
    const Any target = get_next_thing(form);
    if (open_form(target, ":KEY"_sym))
        parse_error(form, "set takes a place and then its value, with no = between");
    const Any value = get_next_thing(form);
    if (!is_exhausted(form)) return compile_mv_set(target, value, pop(form), form, env, state);
    return really_compile_set(target, compile(value, env, state), form, env, state);
}

void declare_assignment() {
    define<really_compile_set>("really-compile-set");
    define<add_mv_set_var>("add-mv-set-var");
    define<compile_mv_set>("compile-mv-set");
    define_special_form<compile_set>("set", "compile-set");
}

}  // namespace vorn
