#include "elaborate/nodes/reference_nodes.h"

#include "elaborate/nodes/evaluate.h"
#include "elaborate/scopes/debug_records.h"
#include "elaborate/scopes/env.h"
#include "kernel/access.h"
#include "runtime/runtime.h"

namespace vorn {

LiteralNode* void_node;

// The constant queries look at the node's static type.
template <class T>
static bool is_constant_of(Node* node) {
    if constexpr (std::is_same_v<T, Type>) return node->type && is_subclass_of(node->type, type_of<Type*>());
    return node->type == type_of<T*>();
}

static void init_literal(LiteralNode* self, Any value) {
    self->value = value;
    self->type = value.type;
}

Any literal_value(Node* literal) { return cast<LiteralNode>(literal)->value; }

static Any run_literal(LiteralNode* self, EnvFrame*, CState*) { return self->value; }

template <class T>
static T* literal_constant(LiteralNode* self) {
    return is_constant_of<T>(self) ? self->value.as<T*>() : nullptr;
}

static void init_reference(ReferenceNode* self, int ldepth, Variable* variable) {
    self->ldepth = ldepth;
    self->b = variable;
    self->type = variable->type;
}

static Any run_reference(ReferenceNode* self, EnvFrame* frame, CState*) {
    return local_place(self->b, frame, self->ldepth);
}

static void init_static_reference(StaticReferenceNode* self, int depth, Binding* global) {
    self->depth = depth;
    self->b = global;
    self->type = global->type;
}

static Any run_static_reference(StaticReferenceNode* self, EnvFrame*, CState*) {
    return global_value(self->b);
}

template <class T>
static T* global_constant(StaticReferenceNode* self) {
    return is_constant_of<T>(self) && self->b->constant ? global_value(self->b).as<T*>() : nullptr;
}

static void init_closure_reference(ClosureReferenceNode* self, int depth, HeapClosureVar* variable) {
    self->depth = depth;
    self->b = variable;
    self->type = variable->type;
    variable->real_var->closed_over = true;
}

static Any run_closure_reference(ClosureReferenceNode* self, EnvFrame* frame, CState*) {
    return captured_place(self->b, frame, self->depth);
}

static void init_keyword_supplied(KeywordSuppliedNode* self, int ldepth, Variable* parameter) {
    self->ldepth = ldepth;
    self->b = parameter;
    self->type = type_of<int>();
}

static Any run_keyword_supplied(KeywordSuppliedNode* self, EnvFrame* frame, CState*) {
    return outer_frame(frame, self->ldepth)->keyword_supplied(self->b->name);
}

static void init_stack_reference(DebuggerStackReferenceNode* self, LocalVarInfo* info) {
    self->b = info;
    self->type = info->type;
}

// The expression that the debugger was given may have blocks of its own.
static Any run_stack_reference(DebuggerStackReferenceNode* self, EnvFrame* frame, CState*) {
    while (frame && frame->frame && frame->enclosing()) frame = frame->enclosing();
    return cast<DebuggerStackFrame>(frame)->get_stack_slot(self->b);
}

static void init_assign(AssignNode* self, int ldepth, Variable* variable, Node* value) {
    self->ldepth = ldepth;
    self->b = variable;
    self->value = value;
    self->type = variable->type;
    variable->assigned = true;
}

static void init_closure_assign(ClosureAssignNode* self, int depth, HeapClosureVar* variable, Node* value) {
    self->depth = depth;
    self->b = variable;
    self->value = value;
    self->type = variable->type;
    variable->real_var->closed_over = true;
    variable->real_var->assigned = true;
}

static Any run_closure_assign(ClosureAssignNode* self, EnvFrame* frame, CState* control) {
    Any value;
    if (!evaluate<1>(self->value, frame, control, value)) return {};
    blame(self);
    value = kept_as(value, self->b->type);
    return captured_place(self->b, frame, self->depth) = value;
}

static void init_static_assign(StaticAssignNode* self, Binding* global, Node* value) {
    self->b = global;
    self->value = value;
    self->type = global->type;
}

static Any run_static_assign(StaticAssignNode* self, EnvFrame* frame, CState* control) {
    Any value;
    if (!evaluate<1>(self->value, frame, control, value)) return {};
    blame(self);
    value = kept_as(value, self->b->type);
    self->b->set_value(value);
    return value;
}

static void declare_reading_nodes() {
    Class<"literal-node", LiteralNode, Node>()
        .field("value", &LiteralNode::value)
        .init<init_literal>()
        .override<literal_constant<Symbol>>("constant-symbol")
        .override<literal_constant<Package>>("constant-package")
        .override<literal_constant<Type>>("constant-type")
        .override<run_literal>("run")
        .override<do_nothing>("has-source-info?");
    Class<"reference-node", ReferenceNode, Node>()
        .field("ldepth", &ReferenceNode::ldepth)
        .field("b", &ReferenceNode::b)
        .init<init_reference>()
        .override<run_reference>("run")
        .override<do_nothing>("has-source-info?");
    Class<"static-reference-node", StaticReferenceNode, Node>()
        .field("depth", &StaticReferenceNode::depth)
        .field("b", &StaticReferenceNode::b)
        .init<init_static_reference>()
        .override<global_constant<Symbol>>("constant-symbol")
        .override<global_constant<Package>>("constant-package")
        .override<global_constant<Type>>("constant-type")
        .override<run_static_reference>("run")
        .override<do_nothing>("has-source-info?");
    Class<"closure-reference-node", ClosureReferenceNode, Node>()
        .field("depth", &ClosureReferenceNode::depth)
        .field("b", &ClosureReferenceNode::b)
        .init<init_closure_reference>()
        .override<run_closure_reference>("run")
        .override<do_nothing>("has-source-info?");
    Class<"keyword-supplied?-node", KeywordSuppliedNode, Node>()
        .field("ldepth", &KeywordSuppliedNode::ldepth)
        .field("b", &KeywordSuppliedNode::b)
        .init<init_keyword_supplied>()
        .override<run_keyword_supplied>("run");
    Class<"debugger-stack-reference-node", DebuggerStackReferenceNode, Node>()
        .field("b", &DebuggerStackReferenceNode::b)
        .init<init_stack_reference>()
        .override<run_stack_reference>("run");

    set_shortcut<LiteralNode>(Shortcut::literal);
    set_shortcut<ReferenceNode>(Shortcut::local);
    set_shortcut<StaticReferenceNode>(Shortcut::global);
    set_shortcut<ClosureReferenceNode>(Shortcut::captured);
}

static void declare_assigning_nodes() {
    Class<"assign-node", AssignNode, Node>()
        .field("ldepth", &AssignNode::ldepth)
        .field("b", &AssignNode::b)
        .field("value", &AssignNode::value)
        .init<init_assign>()
        .override<run_with<AssignNode, assign_local<1>>>("run");
    Class<"closure-assign-node", ClosureAssignNode, Node>()
        .field("depth", &ClosureAssignNode::depth)
        .field("b", &ClosureAssignNode::b)
        .field("value", &ClosureAssignNode::value)
        .init<init_closure_assign>()
        .override<run_closure_assign>("run");
    Class<"static-assign-node", StaticAssignNode, Node>()
        .field("b", &StaticAssignNode::b)
        .field("value", &StaticAssignNode::value)
        .init<init_static_assign>()
        .override<run_static_assign>("run");

    set_shortcut<AssignNode>(Shortcut::local_assignment);
}

void declare_reference_nodes() {
    declare_reading_nodes();
    declare_assigning_nodes();
    Class<"define-node", DefineNode, Node>().field("binding", &DefineNode::binding);
    Class<"rest-as-is-node", RestAsIsNode, Node>();

    void_node = make<LiteralNode>(Any());
    define_constant("void-node", void_node);
    define<literal_value>("literal-value");
}

}  // namespace vorn
