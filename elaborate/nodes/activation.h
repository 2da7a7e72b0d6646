// Running blocks and procedure bodies, whose frames lie on the machine stack.
//
// These are in line for the same reason as evaluate(): an interpreted call of an interpreted procedure, its
// body and the simple statements in that all take place in the one C++ frame of the call node's `run`.
#pragma once

#include "elaborate/nodes/closure_node.h"
#include "elaborate/nodes/control_nodes.h"
#include "elaborate/nodes/evaluate.h"
#include "elaborate/scopes/env.h"

// A frame that lasts until the calling function returns.
#define NEW_STACK_FRAME(scope, link) \
    StackFrame::lay_out(__builtin_alloca(StackFrame::bytes_for(scope)), scope, link)

namespace vorn {

// An instance that lies on the stack, behind a header like any other.
template <class T>
struct OnStack {
    Word header = header_of(type_of<T*>()->prototype());
    T instance{};

    T* get() { return &instance; }
};

// An EnvFrame and its vector, whose slots follow.
struct StackFrame {
    OnStack<EnvFrame> frame;
    Word vector_header;
    Vector slots;

    static int bytes_for(ClosedEnv* scope) { return sizeof(StackFrame) + scope->runtime_size * sizeof(Any); }

    // The variables are left unset, and the frame is not on the chain yet.
    IN_LINE static EnvFrame* lay_out(void* memory, ClosedEnv* scope, EnvFrame* link) {
        auto* laid = new (memory) StackFrame{{}, array_header(type_of<Vector*>()), {scope->runtime_size}};
        EnvFrame* frame = laid->frame.get();
        frame->frame = &laid->slots;
        frame->lenv = scope;
        frame->slot(0) = link ? Any(class_of(link), to_word(link)) : Any();
        return frame;
    }
};

// Initializers can raise, and the debugger then shows the variables that come after them too.
IN_LINE void clear_variables(EnvFrame* frame) {
    for (int i = frame->frame->length - 1; i > 0; --i) frame->slot(i) = {};
}

IN_LINE void push_frame(EnvFrame* frame) {
    frame->dynamic_link = interpreter_frame_chain();
    frame->entered_from = this_thread.running_node;
    this_thread.interpreter_frames = frame;
}

IN_LINE void pop_frame(EnvFrame* frame) { this_thread.interpreter_frames = frame->dynamic_link; }

Any new_cell(Any value);

IN_LINE void bind(Variable* variable, EnvFrame* frame, Any value) {
    frame->slot(variable->offset) = variable->is_boxed() ? new_cell(value) : value;
}

IN_LINE Node* initializer_node(Variable* variable) { return from_word<Node*>(variable->initial_value.value); }

IN_LINE bool initialize_variables(EnvFrame* frame, CState* control) {
    clear_variables(frame);
    for (Variable* variable : variables_of(frame->lenv)) {
        Any value;
        Node* initializer = initializer_node(variable);
        if (initializer && !evaluate<1>(initializer, frame, control, value)) return false;
        bind(variable, frame, kept_as(value, variable->type));
    }
    return true;
}

IN_LINE bool start_exit(CState* control, ExitKind action, BlockNode* target) {
    control->action = action;
    control->target = target;
    return false;
}

// Whether the break is a return, whose value the procedure's caller always wants.
IN_LINE bool leaves_procedure(BreakNode* node) { return shortcut_of(node) == Shortcut::return_exit; }

// Whether the block that the break leaves is to give a value: the caller of a procedure always wants one, and
// a block wants one where it stands in a value's place, which its run there has marked before any of its
// breaks can run.
IN_LINE bool break_value_wanted(BreakNode* node) {
    return leaves_procedure(node) || node->block->value_wanted;
}

bool break_without_value(BreakNode* node, EnvFrame* frame, CState* control);

// A break takes its value as its block is to give it: as a value, or as a statement would.
template <int reach>
IN_LINE bool start_break(BreakNode* node, EnvFrame* frame, CState* control, Any& value) {
    value = {};
    if (Node* given = node->value) {
        if (lacks_value(given)) [[unlikely]]
            return break_without_value(node, frame, control);
        control->wants_value = break_value_wanted(node);
        if (!evaluate<reach, Wanted::as_told>(given, frame, control, value)) return false;
    }
    control->value = value;
    return start_exit(control, cstate_break, node->block);
}

IN_LINE bool start_continue(ContinueNode* node, EnvFrame*, CState* control, Any&) {
    return start_exit(control, cstate_continue, node->block);
}

// Replaces a conditional by the branch that it takes.
IN_LINE bool choose_branch(Node*& node, EnvFrame* frame, CState* control) {
    const auto* conditional = static_cast<IfNode*>(node);
    Any truth;
    if (!evaluate<1>(conditional->predicate, frame, control, truth)) return false;
    node = truth.is_true() ? conditional->if_true : conditional->if_false;
    return true;
}

IN_LINE bool execute(Node* node, bool is_last, EnvFrame* frame, CState* control, Any& value) {
    // A conditional whose value may count, and may need converting, is left to its method.
    while (shortcut_of(node) == Shortcut::conditional && !(is_last && is_numeric(node->type)))
        if (!choose_branch(node, frame, control)) return false;

    switch (shortcut_of(node)) {
        case Shortcut::local_assignment:
            return assign_local<1>(static_cast<AssignNode*>(node), frame, control, value);
        case Shortcut::element_assignment:
            return assign_element<1>(static_cast<AsetNode*>(node), frame, control, value);
        case Shortcut::break_exit:
        case Shortcut::return_exit:
            return start_break<1>(static_cast<BreakNode*>(node), frame, control, value);
        case Shortcut::continue_exit:
            return start_continue(static_cast<ContinueNode*>(node), frame, control, value);
        default: return evaluate<0, Wanted::anything>(node, frame, control, value);
    }
}

enum class Outcome { ran_to_end, broken_out_of, exit_pending };

// Takes over the pending exit if it is a break out of this block.
IN_LINE Outcome take_exit(BlockNode* block, CState* control, Any& value) {
    if (control->target != block) return Outcome::exit_pending;
    control->action = cstate_none;
    value = control->value;
    return Outcome::broken_out_of;
}

// What generated code leaves as a block's or a conditional's value: the statement's, wanted as a value, if
// it has one; otherwise void, once the statement has run.
IN_LINE bool leave_value(Node* statement, EnvFrame* frame, CState* control, Any& value) {
    if (statement->type) return evaluate<1>(statement, frame, control, value);
    if (!evaluate<1, Wanted::anything>(statement, frame, control, value)) return false;
    value = {};
    return true;
}

template <Wanted wanted>
IN_LINE Outcome run_statements(BlockNode* block, EnvFrame* frame, CState* control, Any& value) {
    Node** const end = block->body->end();
    for (Node** next = block->body->begin(); next != end;) {
        Node* statement = *next++;
        const bool is_last = next == end;
        if (wanted == Wanted::value && is_last ? leave_value(statement, frame, control, value)
                                               : execute(statement, is_last, frame, control, value))
            continue;
        if (control->action != cstate_continue || control->target != block)
            return take_exit(block, control, value);
        control->action = cstate_none;
        next = block->body->begin();
    }
    return Outcome::ran_to_end;
}

template <Wanted wanted = Wanted::anything>
IN_LINE Outcome run_block(BlockNode* block, EnvFrame* enclosing, CState* control, Any& value) {
    EnvFrame* frame = NEW_STACK_FRAME(block->lenv, enclosing);
    push_frame(frame);
    // An initializer can aim at its own block. Continuing from one starts the variables again.
    bool initialized;
    while (!(initialized = initialize_variables(frame, control)) && control->action == cstate_continue &&
           control->target == block)
        control->action = cstate_none;
    const Outcome outcome =
        initialized ? run_statements<wanted>(block, frame, control, value) : take_exit(block, control, value);
    pop_frame(frame);
    return outcome;
}

[[noreturn]] void no_value_returned(ClosureNode* procedure);

// A procedure's results are kept as its variables would keep them: a narrow number narrowed.
inline void keep_results(Vector* values, const Types* results) {
    for (int i = 0; i < results->length; ++i) values->at(i) = kept_as(values->at(i), results->data()[i]);
}

// Runs a procedure whose parameters are bound and whose frame is on the chain, and takes the frame off. A
// single result comes back converted to its type; several come back as they were returned, in a vector. Only
// a return gives a value: running off the end gives void, or the error if that will not do.
IN_LINE Any finish_call(ClosureNode* procedure, EnvFrame* frame, CState* control) {
    Any value;
    const Outcome outcome = run_block(procedure->body, frame, control, value);
    const Types* results = procedure->sig->ret_types;
    if (results->length == 0) {
        value = {};
    } else if (Type* type = results->data()[0]; results->length > 1 || !is_any(type)) {
        if (outcome == Outcome::ran_to_end) no_value_returned(procedure);
        if (results->length == 1)
            value = kept_as(value, type);
        else
            keep_results(value.as<Vector*>(), results);
    } else if (outcome == Outcome::ran_to_end) {
        value = {};
    }
    pop_frame(frame);
    return value;
}

}  // namespace vorn
