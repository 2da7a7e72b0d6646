// define-variable, define-constant and splice. A global is bound while its definition is compiled, and
// receives its value when that runs.
#include "elaborate/nodes/control_nodes.h"
#include "elaborate/syntax/binding_syntax.h"
#include "elaborate/syntax/support.h"

namespace vorn {

static OpenEnv* require_top_level(Env* env, Form* form) {
    auto* globals = try_cast<OpenEnv>(env);
    if (!globals) parse_error(form, "{variable ..} not allowed in local environment");
    return globals;
}

// Runs the statements and yields nothing. They were compiled in `env` itself, so what they define is global.
static BlockNode* top_level_block(Env* env, Buffer* statements) {
    auto* scope = make<BlockEnv>(env, nullptr);
    scope->runtime_size = 1;
    auto* block = make<BlockNode>(scope);
    statements->put(void_node);
    block->body = statements->take<Node*>();
    return block;
}

static Node* compile_initialization(Binding* global, Any datum, Env* env, FeState* state, bool constant) {
    Node* value = compile(datum, env, state);
    if (constant) {
        if (is_any(global->type) && value->type) global->type = value->type;
        global->constant = true;
    }
    return make<StaticAssignNode>(global, value);
}

static Node* compile_bindings(Form* form, Env* env, FeState* state, int constant) {
    OpenEnv* globals = require_top_level(env, form);
    const int access = parse_attributes_from_form(form);
    const Position start = form;

    Buffer* assignments = get_buffer();
    while (!is_exhausted(form)) {
        Binding* global = parse_binding(globals->builder, pop(form), env, state);
        if (!global) parse_error(form, "Bad binding form");
        global->access = access;

        const Any datum = std::exchange(global->initial_value, {});
        if (!datum.is_void())
            assignments->put(placed(compile_initialization(global, datum, env, state, constant), form));
        else if (constant)
            parse_error(form, "No initializer for constant definition");
        state->add_toplevel_variable_binding(set_initial_value_type(global));
    }
    return placed(top_level_block(env, assignments), start);
}

static Node* compile_define_variable(Form* form, Env* env, FeState* state) {
    return compile_bindings(form, env, state, false);
}

static Node* compile_define_constant(Form* form, Env* env, FeState* state) {
    return compile_bindings(form, env, state, true);
}

static Node* compile_splice(Form* form, Env* env, FeState* state) {
    require_top_level(env, form);
    return top_level_block(env, compile_remaining(form, env, state));
}

void declare_global_variables() {
    define<compile_bindings>("compile-bindings");
    define_special_form<compile_define_variable>("define-variable", "compile-define-variable");
    define_special_form<compile_define_constant>("define-constant", "compile-define-constant");
    define_special_form<compile_splice>("splice", "compile-splice");
}

}  // namespace vorn
