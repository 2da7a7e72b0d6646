// The scope of what a closure captures. A variable from further out is captured by the closure that stands
// directly in its procedure, and reached through the chain of heap frames.
#include "elaborate/nodes/reference_nodes.h"
#include "elaborate/scopes/compile_errors.h"
#include "elaborate/scopes/env.h"
#include "elaborate/scopes/env_frame.h"
#include "kernel/any_ops.h"
#include "kernel/contexts.h"
#include "runtime/runtime.h"

namespace vorn {

static void init(HeapClosureEnv* self, Env* parent, Env* next_closure_env) {
    self->ClosedEnv::init(parent);
    self->builder->init(self);
    self->next_closure_env = next_closure_env;
}

static int is_heap_env(HeapClosureEnv*) { return true; }

static HeapClosureVar* add_cvar(HeapClosureEnv* self, Binding* variable) {
    auto* captured = make_in<HeapClosureVar>(the_default_area(), cast<Variable>(variable));
    self->builder->append(captured);
    return captured;
}

// Null unless the name is a variable of the enclosing procedure. Once the scope is closed its heap frames
// have no room for another, and only what is typed into the debugger can still ask for one.
static HeapClosureVar* capture(HeapClosureEnv* self, Symbol* name, Any where) {
    if (Binding* captured = self->get_binding_1(name)) return static_cast<HeapClosureVar*>(captured);
    Binding* variable = self->next->captures_binding(name);
    if (!variable) return nullptr;
    const bool is_closed = self->runtime_size > 0;
    if (is_closed)
        parse_error(where, name, " is not available in this frame, since its closure does not use it");
    return self->add_cvar(variable);
}

static Node* make_closure_reference_node(HeapClosureEnv* self, Symbol* name, int depth, FeState* state) {
    if (HeapClosureVar* variable = capture(self, name, state))
        return make<ClosureReferenceNode>(depth, variable);
    return self->next_closure_env->make_closure_reference_node(name, depth + 1, state);
}

static Node* make_closure_assign_node(HeapClosureEnv* self, Symbol* name, Node* value, int depth) {
    if (HeapClosureVar* variable = capture(self, name, value))
        return make<ClosureAssignNode>(depth, variable, value);
    return self->next_closure_env->make_closure_assign_node(name, value, depth + 1);
}

static Node* make_reference_node(HeapClosureEnv* self, Symbol* name, int, FeState* state) {
    return self->make_closure_reference_node(name, 0, state);
}

static Node* make_assign_node(HeapClosureEnv* self, Symbol* name, Node* value, int) {
    return self->make_closure_assign_node(name, value, 0);
}

static Any* place_of(HeapClosureEnv* self, Symbol* name, EnvFrame* frame) {
    auto* variable = static_cast<HeapClosureVar*>(self->get_binding_1(name));
    return variable ? &variable->real_var->place_in(frame->frame->at(variable->offset)) : nullptr;
}

static Any lookup_value(HeapClosureEnv* self, Symbol* name, EnvFrame* frame) {
    const Any* place = place_of(self, name, frame);
    return place ? *place : self->next_closure_env->lookup_value(name, frame->get_next());
}

static void assign_value(HeapClosureEnv* self, Symbol* name, EnvFrame* frame, Any value) {
    if (Any* place = place_of(self, name, frame))
        *place = any_cast(value, self->get_binding_1(name)->type);
    else
        self->next_closure_env->assign_value(name, frame->get_next(), value);
}

void declare_heap_closure_env() {
    Class<"heap-closure-env", HeapClosureEnv, ClosedEnv>()
        .base(&HeapClosureEnv::builder)
        .field("next-closure-env", &HeapClosureEnv::next_closure_env)
        .field("env-type", &HeapClosureEnv::env_type)
        .init<init>()
        .override<is_heap_env>("heap-env?")
        .override<do_nothing>("captures-binding")
        .override<make_reference_node>("make-reference-node")
        .override<make_closure_reference_node>("make-closure-reference-node")
        .override<lookup_value>("lookup-value")
        .override<make_assign_node>("make-assign-node")
        .override<make_closure_assign_node>("make-closure-assign-node")
        .override<assign_value>("assign-value")
        .method<&HeapClosureEnv::add_cvar, add_cvar>("add-cvar")
        .abstract<&HeapClosureEnv::make_heap_closure_type>("make-heap-closure-type")
        .abstract<&HeapClosureEnv::fill_environment>("fill-environment");
}

}  // namespace vorn
