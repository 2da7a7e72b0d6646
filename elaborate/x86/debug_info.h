// What the debugger knows about a compiled procedure: where each source line starts in its code, and where
// its arguments and locals lie in its frame.
//
// These records outlive the compilation, so they are made in the context's default area. Every open
// environment lists those of the procedures compiled into it.
#pragma once

#include "runtime/debug_info.h"
#include "runtime/type.h"

namespace vorn {

struct ClosureNode;
struct DebuggerStackEnv;

struct LineNumber : Object {
    int line;
    int pc_offset;  // from the start of the procedure
    LineNumber* next;

    METHOD(set_pc_offset, void(int offset));
};

struct LocalVarInfo : Object {
    enum Kind : int { argument, local };

    Symbol* name;
    int number;  // of the argument word or local slot
    int kind;
    Type* type;
    LocalVarInfo* next;
    bool boxed : 1;  // the frame holds the variable's cell
    int : 0;
};

struct DynloadProcDebugInfo : ProcDebugInfo {
    LineNumber* line_number_info;  // newest first
    DebuggerStackEnv* env;
    int code_size;

    INIT(ClosureNode* node);
    METHOD(add_line_entry, LineNumber*(int line));
    METHOD(add_local_var_info, void(Symbol* name, int number, int kind, Type* type));
};

struct PcMap : Object {
    ProcDebugInfo* info;

    METHOD(add_proc_info, void(ProcDebugInfo* info));
};

// Whichever of `best` and the listed records starts nearest below the address.
ProcDebugInfo* get_pc_info(ProcDebugInfo* best, ProcDebugInfo* list, int pc);

// The compiled or library procedure whose code holds the address, or null.
ProcDebugInfo* pc_to_debug_info(int pc);

// A variable's value in a live frame of its procedure. The slot of a variable that is not in scope yet holds
// whatever was on the stack; that reads as void unless it could be a value of the variable's type.
Any native_variable_value(LocalVarInfo* variable, Word frame);

// Environments own a PcMap, so this comes before them.
void declare_native_debug_info();

}  // namespace vorn
