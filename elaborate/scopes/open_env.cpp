// Scopes of globals: the packages, and the global environment that they all stand in.
#include "elaborate/nodes/reference_nodes.h"
#include "elaborate/scopes/binding_table.h"
#include "elaborate/scopes/compile_errors.h"
#include "elaborate/scopes/debug_records.h"
#include "elaborate/scopes/env.h"
#include "elaborate/scopes/fe_state.h"
#include "kernel/contexts.h"
#include "runtime/runtime.h"

namespace vorn {

Package* vorn_env;

struct UnboundVariableException : Exception {};

static Global<Any> UnboundVariable;

static void init(OpenEnv* self, Env* parent) {
    self->next = parent;
    self->pc_map = allocate<PcMap>(the_default_area());
    self->bindings = make_binding_table();
}

static int is_heap_env(OpenEnv*) { return true; }

static Binding* add_global(OpenEnv* self, Symbol* name, Type* type, Any value) {
    auto* global = make_in<Binding>(the_default_area(), name, type, value);
    global->binder = self;
    return add_binding(self->bindings, global);
}

static void add_form_compiler(OpenEnv* self, Symbol* name, Binding* compiler) {
    compiler->name = name;
    compiler->constant = true;
    add_binding(self->bindings, compiler);
}

static Binding* add_incomplete_binding(OpenEnv* self, Symbol* name, Type* type) {
    Binding* global = self->builder->add_constant_binding(name, type, Any());
    global->incomplete = true;
    return global;
}

static Binding* find_binding(OpenEnv* self, Symbol* name) {
    if (Binding* global = lookup_binding(self->bindings, name)) return global;
    return self->next ? self->next->get_binding(name) : nullptr;
}

static Binding* get_compile_time_value(OpenEnv* self, Symbol* name, FeState*) {
    return self->get_binding(name);
}

static Node* type_literal(Binding* global) {
    TopLevelDef* definition = pending_definition(global);
    auto* literal = make<LiteralNode>(definition ? definition->cl : global->value());
    literal->type = type_of<Type*>();
    return literal;
}

// In the first pass the reference may be about to run, so what it names is finished now.
static Node* make_reference_node(OpenEnv* self, Symbol* name, int depth, FeState* state) {
    Binding* global = self->get_binding(name);
    if (!global) return nullptr;
    if (global->incomplete && !(state && state->second_pass))
        if (TopLevelDef* definition = pending_definition(global)) definition->finish(state);
    if (global->constant && global->type == type_of<Type*>()) return type_literal(global);
    return make<StaticReferenceNode>(depth, global);
}

static Node* make_assign_node(OpenEnv* self, Symbol* name, Node* value, int) {
    Binding* global = self->get_binding(name);
    if (!global) parse_error(value, name, " is not bound");
    if (global->constant) parse_error(value, "Assigning constant variable ", name);
    return make<StaticAssignNode>(global, value);
}

static Binding* bound_global(OpenEnv* self, Symbol* name) {
    Binding* global = self->get_binding(name);
    if (!global) throw_value(UnboundVariable.get());
    return global;
}

static Any lookup_value(OpenEnv* self, Symbol* name, EnvFrame*) { return bound_global(self, name)->value(); }

static void assign_value(OpenEnv* self, Symbol* name, EnvFrame*, Any value) {
    bound_global(self, name)->set_value(value);
}

static void init_package(Package* self, Env* parent) { self->OpenEnv::init(parent); }

static Package* get_package_env(Package* self) { return self; }

Package* make_initial_env() { return make<Package>(nullptr); }

OpenEnv* the_environment() { return the_current_context()->package; }

Binding* AddVariableBinding(OpenEnv* env, Symbol* name, int access, Type* type, Word value) {
    Binding* global = set_initial_value_type(env->builder->add_binding(name, type, cast_to_any(value, type)));
    global->access = access;
    return global;
}

Binding* AddConstantBinding(OpenEnv* env, Symbol* name, int access, Type* type, Word value) {
    Binding* global = AddVariableBinding(env, name, access, type, value);
    global->constant = true;
    return global;
}

void declare_open_envs() {
    Class<"open-env", OpenEnv, Env>()
        .base(&OpenEnv::builder)
        .field("bindings", &OpenEnv::bindings)
        .field("pc-map", &OpenEnv::pc_map)
        .init<init>()
        .override<add_incomplete_binding>("add-incomplete-binding")
        .override<is_heap_env>("heap-env?")
        .override<find_binding>("get-binding")
        .override<get_compile_time_value>("get-compile-time-value")
        .override<make_reference_node>("make-reference-node")
        .override<make_reference_node>("make-closure-reference-node")
        .override<lookup_value>("lookup-value")
        .override<make_assign_node>("make-assign-node")
        .override<make_assign_node>("make-closure-assign-node")
        .override<assign_value>("assign-value")
        .override<do_nothing>("current-class")
        .override<add_global>("add-binding")
        .override<add_form_compiler>("add-form-compiler");
    Class<"Package", Package, OpenEnv>().init<init_package>().override<get_package_env>("get-package-env");
    Class<"unbound-variable-exception", UnboundVariableException, Exception>();

    vorn_env = make_initial_env();
    define_constant("vorn-env", vorn_env);
    define_constant(UnboundVariable, "UnboundVariable", allocate<UnboundVariableException>());
    define<make_initial_env>("make-initial-env");
    define<the_environment>("the-environment");
    define<AddVariableBinding>("AddVariableBinding");
    define<AddConstantBinding>("AddConstantBinding");
}

}  // namespace vorn
