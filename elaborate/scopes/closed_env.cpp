// The scopes of procedures, methods and blocks, and the builder that fills them.
#include "elaborate/nodes/reference_nodes.h"
#include "elaborate/scopes/compile_errors.h"
#include "elaborate/scopes/env.h"
#include "elaborate/scopes/env_frame.h"
#include "elaborate/scopes/fe_state.h"
#include "kernel/any_ops.h"
#include "runtime/runtime.h"

namespace vorn {

static void init(ClosedEnv* self, Env* parent) { self->next = parent; }

static Binding* find_variable(ClosedEnv* self, Symbol* name) {
    for (Variable* variable : variables_of(self))
        if (variable->name == name) return variable;
    return nullptr;
}

static Variable* own_variable(ClosedEnv* self, Symbol* name) {
    return static_cast<Variable*>(self->get_binding_1(name));
}

static Binding* add_incomplete_binding(ClosedEnv* self, Symbol* name, Type* type) {
    return self->next->add_incomplete_binding(name, type);
}

static ClosureNode* get_containing_closure_node(ClosedEnv* self) {
    return self->cnode ? self->cnode : self->next->get_containing_closure_node();
}

static Binding* captures_binding(ClosedEnv* self, Symbol* name) {
    Variable* variable = own_variable(self, name);
    return variable ? variable : self->next->captures_binding(name);
}

static Binding* find_binding(ClosedEnv* self, Symbol* name) {
    if (Variable* variable = own_variable(self, name)) return variable;
    return self->next ? self->next->get_binding(name) : nullptr;
}

static Binding* get_compile_time_value(ClosedEnv* self, Symbol* name, FeState* state) {
    Variable* variable = own_variable(self, name);
    if (!variable) return self->next->get_compile_time_value(name, state);
    if (!variable->constant) parse_error(state, "Compile-time lookup failed ", name);
    return variable;
}

static Node* make_reference_node(ClosedEnv* self, Symbol* name, int depth, FeState* state) {
    if (Variable* variable = own_variable(self, name)) return make<ReferenceNode>(depth, variable);
    return self->next->make_reference_node(name, depth + 1, state);
}

static Node* make_assign_node(ClosedEnv* self, Symbol* name, Node* value, int depth) {
    Variable* variable = own_variable(self, name);
    if (!variable) return self->next->make_assign_node(name, value, depth + 1);
    if (variable->constant) parse_error(value, "Assigning constant variable ", name);
    return make<AssignNode>(depth, variable, value);
}

static Any lookup_value(ClosedEnv* self, Symbol* name, EnvFrame* frame) {
    if (Variable* variable = own_variable(self, name))
        return variable->place_in(frame->frame->at(variable->offset));
    return self->next->lookup_value(name, frame->get_next());
}

static void assign_value(ClosedEnv* self, Symbol* name, EnvFrame* frame, Any value) {
    if (Variable* variable = own_variable(self, name))
        variable->place_in(frame->frame->at(variable->offset)) = any_cast(value, variable->type);
    else
        self->next->assign_value(name, frame->get_next(), value);
}

static void init_method_env(MethodEnv* self, Env* parent, Type* owner) {
    self->ClosedEnv::init(parent);
    self->class_ = owner;
}

static Type* current_class(MethodEnv* self) { return self->class_; }

static void init_block_env(BlockEnv* self, Env* parent, Buffer* ret_types) {
    self->ClosedEnv::init(parent);
    self->ret_types = ret_types;
}

static void add_tag(BlockEnv* self, Symbol* tag, Node* block) {
    self->tag = tag;
    self->block = block;
}

static Node* lookup_tag(BlockEnv* self, Symbol* tag) {
    return tag == self->tag ? self->block : self->next->lookup_tag(tag);
}

static void init_builder(ClosedEnvBuilder* self, Env* env) {
    self->env = cast<ClosedEnv>(env);
    self->next_index = 1;  // after the static link
}

void ClosedEnvBuilder::append(Variable* variable) {
    variable->binder = env;
    variable->offset = next_index++;
    if (last_binding)
        last_binding->next = variable;
    else
        env->bindings = variable;
    last_binding = variable;
}

static Binding* add_variable(ClosedEnvBuilder* self, Symbol* name, Type* type, Any value) {
    if (self->env->get_binding_1(name)) parse_error(nullptr, name, " is multiply bound");
    auto* variable = make<Variable>(name, type, value);
    self->append(variable);
    return variable;
}

static void close_scope(ClosedEnvBuilder* self) { self->env->runtime_size = self->next_index; }

void declare_closed_envs() {
    Class<"closed-env", ClosedEnv, Env>()
        .field("bindings", &ClosedEnv::bindings)
        .field("runtime-size", &ClosedEnv::runtime_size)
        .field("cnode", &ClosedEnv::cnode)
        .init<init>()
        .override<add_incomplete_binding>("add-incomplete-binding")
        .override<get_containing_closure_node>("get-containing-closure-node")
        .override<captures_binding>("captures-binding")
        .override<find_binding>("get-binding")
        .override<get_compile_time_value>("get-compile-time-value")
        .override<make_reference_node>("make-reference-node")
        .override<lookup_value>("lookup-value")
        .override<make_assign_node>("make-assign-node")
        .override<assign_value>("assign-value")
        .method<&ClosedEnv::get_binding_1, find_variable>("get-binding-1");
    Class<"method-env", MethodEnv, ClosedEnv>()
        .field("class", &MethodEnv::class_)
        .init<init_method_env>()
        .override<current_class>("current-class");
    Class<"block-env", BlockEnv, ClosedEnv>()
        .field("tag", &BlockEnv::tag)
        .field("block", &BlockEnv::block)
        .field("ret-types", &BlockEnv::ret_types)
        .init<init_block_env>()
        .override<lookup_tag>("lookup-tag")
        .method<&BlockEnv::add_tag, add_tag>("add-tag");
    Class<"closed-env-builder", ClosedEnvBuilder, TypeBuilder>()
        .field("env", &ClosedEnvBuilder::env)
        .field("next-index", &ClosedEnvBuilder::next_index)
        .field("last-binding", &ClosedEnvBuilder::last_binding)
        .init<init_builder>()
        .override<add_variable>("add-binding")
        .method<&ClosedEnvBuilder::close, close_scope>("close");
}

}  // namespace vorn
