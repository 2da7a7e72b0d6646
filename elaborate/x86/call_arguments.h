// Fills the argument words of a call.
//
// An argument may itself make calls, which use the same outgoing words. So all arguments are first computed
// into temporaries, and only then moved into place.
#pragma once

#include "elaborate/nodes/call_nodes.h"
#include "elaborate/x86/linearize.h"

namespace vorn {

// A value that is waiting to be moved into an outgoing word.
struct CallArg : Object {
    Operand* temp;
    Operand* outparam;
    Type* t;

    INIT(Operand* temp, Operand* outparam, Type* t);
    METHOD(move, void(ProcState* ps));
};

// The callee is a closure or a method table, with the environment in its word `env_index`. The receiver is
// null unless it is a method call. Answers the number of words.
int linearize_call(ProcState* ps, Node* call, Operand* callee, int env_index, ProcType* type,
                   Operand* receiver, Type* receiver_type, Arguments* given);

}  // namespace vorn
