// What scopes keep for the debugger about procedures that were compiled to machine code.
#pragma once

#include "runtime/debug_info.h"

namespace vorn {

struct LocalVarInfo : Object {
    enum Kind : int { argument, local };

    Symbol* name;
    int number;  // of the argument word or the local slot
    int kind;
    Type* type;
    LocalVarInfo* next;
    int boxed;  // the word holds the variable's ValueCell
};

// The variable's value in a live frame of its procedure. The slot of a variable that is not in scope yet
// holds whatever was on the stack, which reads as void unless it could be a value of the variable's type.
Any native_variable_value(LocalVarInfo* variable, Word frame);

struct PcMap : Object {
    ProcDebugInfo* info;

    METHOD(add_proc_info, void(ProcDebugInfo* info));
};

}  // namespace vorn
