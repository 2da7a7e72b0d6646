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

struct PcMap : Object {
    ProcDebugInfo* info;

    METHOD(add_proc_info, void(ProcDebugInfo* info));
};

}  // namespace vorn
