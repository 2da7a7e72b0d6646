// How the interpreter calls a closure.
//
// In general it lays the arguments out as words, exactly as generated code does, and applies the closure.
// When the callee is interpreted too and the call gives it just the positional arguments that it takes, they
// go straight into its frame instead. Nothing can tell the difference: tracing a procedure changes its
// closure's code, which is looked at on every call. A call that gives keywords goes the general way, which
// checks them.
#pragma once

#include "elaborate/nodes/activation.h"
#include "elaborate/nodes/call_nodes.h"
#include "elaborate/nodes/entry_stubs.h"

namespace vorn {

struct Call {
    Node* node;
    const Closure* callee;
    ProcType* type;
    Arguments* arguments;
    bool has_receiver = false;
    Any receiver = {};
};

Any call_with_words(const Call& call, EnvFrame* frame, CState* control);

IN_LINE bool can_enter_directly(const Call& call) {
    if (!call.callee || !is_entry_stub(call.callee->code)) return false;
    const ProcType* type = static_cast<InterpretedClosureEnv*>(call.callee->env)->node->sig;
    return !type->rest_args && length_of(type->keyword_names) == 0 && type->ret_types->length <= 1 &&
           type->arg_types->length == length_of(call.arguments->args) &&
           length_of(call.arguments->keyword_names) == 0;
}

IN_LINE Any enter_directly(const Call& call, EnvFrame* frame, CState* control) {
    const auto* environment = static_cast<InterpretedClosureEnv*>(call.callee->env);
    ClosureNode* procedure = environment->node;
    EnvFrame* callee_frame = NEW_STACK_FRAME(procedure->penv, environment->env);

    int position = 0;
    for (Variable* parameter : variables_of(procedure->penv)) {
        if (position == 0 && call.has_receiver) {
            // The table that gave the method holds its code for just this part.
            bind(parameter, callee_frame, box(call.receiver.value, parameter->type));
            ++position;
            continue;
        }
        Node* argument = call.arguments->args->data()[position];
        Any value;
        if (!evaluate<1>(argument, frame, control, value)) return {};
        blame(argument);  // a value of the wrong type is the fault of the argument that gave it
        bind(parameter, callee_frame, kept_as(value, parameter->type));
        ++position;
    }
    blame(call.node);
    // No exit leaves a procedure, so the caller's control record will do.
    push_frame(callee_frame);
    return finish_call(procedure, callee_frame, control);
}

IN_LINE Any perform_call(const Call& call, EnvFrame* frame, CState* control) {
    // The copy keeps the original in registers on the direct way.
    return can_enter_directly(call) ? enter_directly(call, frame, control)
                                    : call_with_words(Call(call), frame, control);
}

// The same, not in line.
Any run_call(const Call& call, EnvFrame* frame, CState* control);

}  // namespace vorn
