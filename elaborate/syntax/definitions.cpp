#include "elaborate/syntax/definitions.h"

#include "elaborate/nodes/closure_node.h"
#include "elaborate/scopes/binding_table.h"
#include "elaborate/syntax/support.h"
#include "elaborate/x86/file_state.h"

namespace vorn {

// Stands between a definition and the procedure or block it is written in. Being open, it makes the
// definition capture nothing; having no globals of its own, it passes every name on.
struct LocalDefinitionEnv : OpenEnv {};

static void refuse_local(LocalDefinitionEnv* self, Symbol* name, Any where) {
    Binding* binding = self->get_binding(name);
    if (is_a<Variable>(binding) && !binding->constant)
        parse_error(where, "A type or a global definition can't use the local variable ", name);
}

static Binding* get_global(LocalDefinitionEnv* self, Symbol* name, FeState* state) {
    refuse_local(self, name, state);
    return self->get_binding(name);
}

static Node* refer_to_global(LocalDefinitionEnv* self, Symbol* name, int depth, FeState* state) {
    refuse_local(self, name, state);
    return self->make_reference_node.of<OpenEnv>(name, depth, state);
}

static Node* assign_to_global(LocalDefinitionEnv* self, Symbol* name, Node* value, int depth) {
    refuse_local(self, name, value);
    return self->make_assign_node.of<OpenEnv>(name, value, depth);
}

static Binding* add_incomplete_global(LocalDefinitionEnv* self, Symbol* name, Type* type) {
    return self->next->add_incomplete_binding(name, type);
}

Env* definition_scope(Env* env) {
    if (is_a<OpenEnv>(env)) return env;
    auto* scope = allocate<LocalDefinitionEnv>();
    scope->OpenEnv::init(env);
    return scope;
}

static BindingTable* globals_of(Env* env) {
    while (!is_a<OpenEnv>(env) || is_a<LocalDefinitionEnv>(env)) env = env->next;
    return cast<OpenEnv>(env)->bindings;
}

Binding* save_global(Symbol* name, Env* env) {
    Binding* global = lookup_binding(globals_of(env), name);
    if (!global) return nullptr;
    auto* saved = allocate<Binding>();
    *saved = *global;
    return saved;
}

void restore_global(Binding* global, Binding* saved, Env* env) {
    if (saved) {
        saved->next = global->next;
        *global = *saved;
    } else {
        global->incomplete = false;
        BindingTable* globals = globals_of(env);
        if (lookup_binding(globals, global->name) == global) remove_binding(globals, global->name);
    }
}

void fill_closure(Closure* closure, ClosureNode* procedure, FeState* state) {
    if (state->native_code)
        procedure->generate_native(closure, make<FileState>(procedure->method_name));
    else
        procedure->static_run(closure);
}

void declare_definitions() {
    Class<"local-definition-env", LocalDefinitionEnv, OpenEnv>()
        .override<get_global>("get-compile-time-value")
        .override<refer_to_global>("make-reference-node")
        .override<refer_to_global>("make-closure-reference-node")
        .override<assign_to_global>("make-assign-node")
        .override<assign_to_global>("make-closure-assign-node")
        .override<add_incomplete_global>("add-incomplete-binding");
}

}  // namespace vorn
