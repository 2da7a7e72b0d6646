// What the debugger knows about a compiled procedure: where each source line starts in its code, and where
// its arguments and locals lie in its frame.
//
// These records outlive the compilation, so they are made in the context's default area. Every open
// environment lists those of the procedures compiled into it.
#pragma once

#include "elaborate/scopes/debug_records.h"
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

struct DynloadProcDebugInfo : ProcDebugInfo {
    LineNumber* line_number_info;  // newest first
    DebuggerStackEnv* env;
    int code_size;

    INIT(ClosureNode* node);
    METHOD(add_line_entry, LineNumber*(int line));
    METHOD(add_local_var_info, void(Symbol* name, int number, int kind, Type* type));
};

// Whichever of `best` and the listed records starts nearest below the address.
ProcDebugInfo* get_pc_info(ProcDebugInfo* best, ProcDebugInfo* list, int pc);

// The compiled or library procedure whose code holds the address, or null.
ProcDebugInfo* pc_to_debug_info(int pc);

}  // namespace vorn
