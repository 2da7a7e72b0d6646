// `define`. A procedure's closure exists from the moment it is declared and is filled in when the body has
// been compiled, so code that was compiled in between calls the right thing.
#include "elaborate/nodes/closure_node.h"
#include "elaborate/syntax/binding_syntax.h"
#include "elaborate/syntax/definitions.h"
#include "elaborate/syntax/front_end_states.h"
#include "elaborate/syntax/lambda.h"
#include "elaborate/syntax/methods.h"
#include "elaborate/syntax/support.h"
#include "kernel/contexts.h"

namespace vorn {

struct StaticFunctionDef : TopLevelDef {
    ClosedEnv* param_env;
    Form* body;
    Binding* replaced;  // what the name meant before, if anything

    INIT(Binding* global, ClosedEnv* param_env, Form* body);
};

static void unfinished_procedure() { fail("Call of a procedure whose definition is not complete"); }

static void init(StaticFunctionDef* self, Binding* global, ClosedEnv* param_env, Form* body) {
    self->b = global;
    self->param_env = param_env;
    self->body = body;
    Closure* empty = make_closure(closure<unfinished_procedure>()->code, nullptr, the_default_area());
    self->cl = {global->type, to_word(empty)};
}

static void finish(StaticFunctionDef* self, FeState* state) {
    Binding* global = self->b;
    // Where a file defines a name twice, the later definition holds.
    if (TopLevelDef* latest = pending_definition(global); latest && latest != self)
        return latest->finish(state);

    global->incomplete = false;
    global->initial_value = self->cl;
    Env* env = self->param_env->next;
    restoring_on_error(global, self->replaced, env, [&] {
        ClosureNode* procedure = on_behalf_of(nullptr, env, state, [&] {
            return compile_lambda_1(nullptr, global->name, cast<ProcType>(self->cl.type), self->param_env,
                                    self->body, state);
        });
        fill_closure(from_word<Closure*>(self->cl.value), procedure, state);
    });
}

static Node* process_static_function_def(Symbol* name, int access, Any result, Form* header, Form* body,
                                         Env* env, FeState* state) {
    auto* builder = make<ClosedEnvBuilder>(make<ClosedEnv>(definition_scope(env)));
    ProcType* signature = parse_function_params(header, result, builder, env, state);
    builder->close();

    Binding* replaced = save_global(name, env);
    Binding* global = env->add_incomplete_binding(name, signature);
    global->access = access;
    auto* definition = make<StaticFunctionDef>(global, builder->env, body);
    definition->replaced = replaced;
    global->initial_value = definition;
    schedule_definition(definition, header->source, state);
    return void_node;
}

[[noreturn]] static void define_error(Form* form) { parse_error(form, "Bad define"); }

static Node* compile_define(Form* form, Env* env, FeState* state) {
    const int access = parse_attributes_from_form(form);
    const auto [header, result] = split_header(pop(form));
    if (!header) define_error(form);

    const Any name = pop(header);
    if (name.is<Symbol*>())
        return process_static_function_def(name.as<Symbol*>(), access, result, header, form, env, state);

    Form* qualified = open_form(name, ":SLOT"_sym);
    if (!qualified) define_error(form);
    const Any class_name = pop(qualified);
    return defmethod(class_name, pop(qualified).as<Symbol*>(), access, result, header, form, env, state);
}

void declare_define() {
    Class<"static-function-def", StaticFunctionDef, TopLevelDef>()
        .field("param-env", &StaticFunctionDef::param_env)
        .field("body", &StaticFunctionDef::body)
        .field("replaced", &StaticFunctionDef::replaced)
        .init<init>()
        .override<finish>("finish");

    define<process_static_function_def>("process-static-function-def");
    define<define_error>("define-error");
    define_special_form<compile_define>("define", "compile-define");
}

}  // namespace vorn
