// Showing the stack on the console. Compiled and library procedures are found from their code addresses; the
// interpreter keeps a chain of its own, which takes over where the machine stack reaches it.
#pragma once

#include "elaborate/scopes/env_frame.h"
#include "runtime/runtime.h"

namespace vorn {

struct Env;

// An interpreted procedure's activation, or the top level's, as the debugger shows it. It is a copy of the
// innermost of the activation's frames, blocks included, so that what is typed about it sees the locals as
// well as the parameters; it is numbered as the trace numbers it.
struct InterpretedStackFrame : EnvFrame {
    int number;
    Object* running;  // the node that the activation is at
};

PROCEDURE(backtrace, void(Key<EnvFrame*, "frame">, Key<int, "i">));

// Answers whether there is anything to see further out.
int PrintNativeFrame(int number, int pc);

void print_stack_frame(EnvFrame* frame);
DebuggerStackFrame* next_stack_frame(DebuggerStackFrame* frame);  // the caller's, or null

// The frame for the debugger to show: a native frame of the interpreter stands for the innermost interpreted
// activation, as it does in the trace.
EnvFrame* frame_to_inspect(DebuggerStackFrame* frame);
// The caller of a native or interpreted frame, or null at the end. The interpreter's chain is the end.
EnvFrame* deeper_frame(EnvFrame* frame);

// Whether it is the library's procedure of that name, rather than a program's own.
bool is_library_procedure(ProcDebugInfo* info, Symbol* name);
bool belongs_to_interpreter(ProcDebugInfo* info);

// Says what the error that was thrown was and where it struck, once it has unwound, on one line: its message,
// also when the debugger has shown it, then " at ", the file and the line, unless the message names its own
// place. A syntax error writes its own lines, here if the debugger did not. Compiled code of the program
// gives the line of its pc, the interpreter that of its running node.
void report_error_place(Any thrown);
// A syntax error has said where it is, on lines of its own.
void note_placed_error();
// The error's message says where it is.
void note_error_placed_in_message();

// Compiled code is named by a word of it, which a thread-local may hold, as it may not hold a reference but
// to a permanent object. An error is often caught, and finding the procedures of its pcs costs more than
// noting them, so that waits for the report.
struct ErrorPlace {
    enum Kind { said, said_in_message, on_the_stack } kind = on_the_stack;
    static constexpr int most_pcs = 64;
    Word pcs[most_pcs];  // where the error struck, then the return addresses, from the inside out
    int pc_count = 0;
};
inline thread_local ErrorPlace error_place;

Env* get_debugger_stack_env(DebuggerStackFrame* frame);  // null unless the procedure was compiled from source

// The scope in which to compile an expression about the value: a frame's variables, or else the package.
Env* get_debugger_compile_env(Any value);

}  // namespace vorn
