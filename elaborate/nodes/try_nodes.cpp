#include "elaborate/nodes/activation.h"
#include "runtime/runtime.h"

namespace vorn {

static void init_try(TryNode* self, Node* body, Array<BlockNode*>* catches, Node* final) {
    self->body = body;
    self->catches = catches;
    self->final = final;
}

// A pair may hold an instance by a static type; this is the same object by its own class, or else void.
static Any thrown_object(Any thrown) {
    return is_class(thrown.type) ? box(thrown.value, thrown.type) : Any();
}

static BlockNode* clause_for(TryNode* self, Any object) {
    if (object.is_void() || !self->catches) return nullptr;
    for (BlockNode* clause : *self->catches)
        if (any_is_a(clause->lenv->bindings->type, object.type)) return clause;
    return nullptr;
}

static void run_clause(BlockNode* clause, Any object, EnvFrame* enclosing, CState* control) {
    EnvFrame* frame = NEW_STACK_FRAME(clause->lenv, enclosing);
    clear_variables(frame);
    bind(clause->lenv->bindings, frame, object);
    push_frame(frame);
    for (Node* statement : *clause->body) {
        run(statement, frame, control);
        if (is_leaving(control)) break;
    }
    pop_frame(frame);
}

// An exit that was pending is still pending afterwards, unless the clause starts one of its own.
static void run_finally(Node* final, EnvFrame* frame, CState* control) {
    const CState pending = *control;
    control->action = cstate_none;
    run(final, frame, control);
    if (!is_leaving(control)) *control = pending;
}

// The finally clause runs with no catch frame of this try linked, so what it throws goes outward.
static Any run_try(TryNode* self, EnvFrame* frame, CState* control) {
    check_value_given(self, control);
    Any thrown;
    renew_overflow_exception();
    bool completed = run_protected([&] { run(self->body, frame, control); }, thrown);
    if (!completed) {
        renew_overflow_exception();
        const Any object = thrown_object(thrown);
        if (BlockNode* clause = clause_for(self, object))
            completed = run_protected([&] { run_clause(clause, object, frame, control); }, thrown);
    }
    if (self->final) {
        // An error that goes on is still reported where it struck, not in the finally clause.
        Node* struck = running_node();
        run_finally(self->final, frame, control);
        if (!completed) blame(struck);
    }
    if (!completed) throw_value(thrown);
    return {};
}

static void init_throw(ThrowNode* self, Node* value) { self->value = value; }

static Any run_throw(ThrowNode* self, EnvFrame* frame, CState* control) {
    check_value_given(self, control);
    const Any value = run(self->value, frame, control);
    if (is_leaving(control)) return {};
    const Any object = thrown_object(value);
    if (object.is_void()) runtime_error(self, "Throwing non-object value ", value);
    blame(self);
    throw_value(object);
}

void declare_try_nodes() {
    Class<"try-node", TryNode, Node>()
        .field("body", &TryNode::body)
        .field("catches", &TryNode::catches)
        .field("final", &TryNode::final)
        .init<init_try>()
        .override<run_try>("run");
    Class<"throw-node", ThrowNode, Node>()
        .field("value", &ThrowNode::value)
        .init<init_throw>()
        .override<run_throw>("run");
}

}  // namespace vorn
