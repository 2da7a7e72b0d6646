#include "elaborate/syntax/compile.h"

#include "elaborate/nodes/control_nodes.h"
#include "elaborate/reader/lexical.h"
#include "elaborate/scopes/compile_errors.h"
#include "elaborate/syntax/calls.h"
#include "elaborate/syntax/class_def.h"
#include "elaborate/syntax/definitions.h"
#include "elaborate/syntax/form_lists.h"
#include "elaborate/syntax/front_end_states.h"
#include "elaborate/syntax/support.h"
#include "kernel/contexts.h"

namespace vorn {

Any pop(Form* form) { return form->Parse(); }

Any get_next_thing(Form* form) {
    const Any datum = pop(form);
    if (datum.is_void()) parse_error(form, "An operand is missing");
    return datum;
}

Node* get_next_node(Form* form, Env* env, FeState* state) {
    return compile(get_next_thing(form), env, state);
}

Node* get_last_node(Form* form, Env* env, FeState* state) {
    const Any datum = get_next_thing(form);
    if (!is_exhausted(form)) parse_error(form, "Too many operands");
    return compile(datum, env, state);
}

Form* open_form(Any datum, Symbol* head) {
    auto* form = datum.try_as<Form*>();
    if (!form || form->ParsePeek() != head) return nullptr;
    pop(form);
    return form;
}

Symbol* pop_last_symbol(Form* form) {
    auto* name = pop(form).try_as<Symbol*>();
    return is_exhausted(form) ? name : nullptr;
}

Buffer* compile_remaining(Form* form, Env* env, FeState* state, Buffer* nodes) {
    for (Any datum = pop(form); !datum.is_void(); datum = pop(form)) nodes->put(compile(datum, env, state));
    return nodes;
}

FormCompiler* get_form_compiler(Env* env, Symbol* name) {
    return try_cast<FormCompiler>(env->get_binding(name));
}

// The reader gives a number too large to be one as a symbol, which is then refused for what it is.
[[noreturn]] static void refuse_unbound(FeState* state, Symbol* name) {
    const char* overflow = numeral_overflow(name->view());
    parse_error(state, name, overflow ? overflow : " is not bound");
}

Node* get_reference(Symbol* name, Env* env, FeState* state) {
    Node* reference = env->make_reference_node(name, 0, state);
    if (!reference) refuse_unbound(state, name);
    return reference;
}

Node* compile_with_head(Any head, Any rest, Env* env, FeState* state) {
    auto* form = rest.as<Form*>();
    auto* name = head.try_as<Symbol*>();
    if (!name) return compile_call(head, form, env, state);
    if (FormCompiler* compiler = get_form_compiler(env, name)) return compiler->expand(form, env, state);
    return compile_procedure_call(get_reference(name, env, state), form, env, state);
}

// After an error the state goes on naming the form that failed.
static Node* compile_form(Form* form, Env* env, FeState* state) {
    Form* outer = state->swap_form(form);
    const Position start = form;
    Node* node = compile_with_head(pop(form), form, env, state);
    state->swap_form(outer);
    return placed_by_default(node, start);
}

Node* compile(Any datum, Env* env, FeState* state) {
    if (is_nested_too_deeply()) parse_error(datum.is<Form*>() ? datum : Any(state), nested_too_deeply());
    if (auto* form = datum.try_as<Form*>()) return compile_form(form, env, state);
    if (datum == "void"_sym) return make<LiteralNode>(Any());

    auto* name = datum.try_as<Symbol*>();
    Node* node = name ? get_reference(name, env, state) : make<LiteralNode>(datum);
    return state->form ? placed(node, state->form) : node;
}

Any get_value(Symbol* name, Env* env, FeState* state, int type_wanted) {
    Binding* binding = env->get_compile_time_value(name, state);
    if (binding && !binding->incomplete) return binding->value();
    if (binding && type_wanted) return binding->initial_value.as<TopLevelDef*>()->cl;

    if (!defers_definitions(state)) {
        if (binding) parse_error(state, "definition of ", name, " is not complete");
        refuse_unbound(state, name);
    }
    if (!type_wanted || state->second_pass) parse_error(state, name, " is not defined");

    Type* placeholder = declare_class(name, env, state)->class_;
    state->add_undefined_class(placeholder);
    return placeholder;
}

// A form whose value is taken, as the prompt's, eval's or a page's is, may be a statement, which gives void,
// but not a call of several values, for those are no one value.
static Any top_level_value(Node* node) {
    if (node->type) return top_level_run(node);
    if (Types* results = node->mv_types(); results && results->length > 1)
        parse_error(node, no_values_received);
    top_level_run(node);
    return {};
}

static Any elaborate_form(Any datum, Env* env, FeState* state, int type_wanted, bool value_taken) {
    state->package = env->get_package_env();
    if (datum == "void"_sym) return {};
    if (auto* name = datum.try_as<Symbol*>()) return get_value(name, env, state, type_wanted);

    auto* form = s_expr_to_thing(datum, nullptr, 0).try_as<Form*>();
    if (!form) return datum;

    // A type or an array's size is worked out while its procedure is being compiled, when the local variables
    // have no frame yet.
    Env* scope = definition_scope(env);
    return in_area(the_default_area(), [&] {
        Node* node = compile_form(form, scope, state);
        return value_taken ? top_level_value(node) : top_level_run(node);
    });
}

Any elaborate_1(Any datum, Env* env, FeState* state, int type_wanted) {
    return elaborate_form(datum, env, state, type_wanted, false);
}

Any elaborate_top_level(Any datum, Env* env, FeState* state) { return elaborate_1(datum, env, state, false); }

Any elaborate_value(Any datum, Env* env, FeState* state) {
    return elaborate_form(datum, env, state, false, true);
}

Any elaborate_at(Any datum, Env* env, Form* place) {
    const auto run = [&] {
        FeState* state = elaborator_fe_state();
        if (!place) return elaborate_value(datum, env, state);
        state->form = place;
        return placing_errors_by(state, [&] { return elaborate_value(datum, env, state); });
    };
    Package*& current = the_current_context()->package;
    Package* target = env->get_package_env();
    return current == target ? run() : with_value(current, target, run);
}

Any elaborate(Any datum, Env* env) { return elaborate_at(datum, env, nullptr); }

static Type* as_type(Any value, FeState* state) {
    if (!value.is<Type*>()) parse_error(state, "bad type ", value);
    return value.as<Type*>();
}

Type* elaborate_type(Any datum, Env* env, FeState* state) {
    return as_type(elaborate_1(datum, env, state, true), state);
}

Type* elaborate_type_or_void(Any datum, Env* env, FeState* state) {
    const Any value = elaborate_1(datum, env, state, true);
    return value.is_void() ? nullptr : as_type(value, state);
}

static Any eval(List* expression, Key<Env*, "env"> env) {
    return elaborate(expression, env.value_or(the_environment()));
}

void declare_compile() {
    define<pop>("pop");
    define<get_next_thing>("get-next-thing");
    define<get_next_node>("get-next-node");
    define<get_last_node>("get-last-node");
    define<get_form_compiler>("get-form-compiler");
    define<get_reference>("get-reference");
    define<compile>("compile");
    define<compile_with_head>("compile-with-head");
    define<get_value>("get-value");
    define<elaborate_1>("elaborate-1");
    define<elaborate_value>("elaborate-value");
    define<elaborate_top_level>("elaborate-top-level");
    define<elaborate>("elaborate");
    define<elaborate_type>("elaborate-type");
    define<elaborate_type_or_void>("elaborate-type-or-void");
    define<eval>("eval", BA_PUBLIC);
}

}  // namespace vorn
