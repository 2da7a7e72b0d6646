// Showing the stack on the console. Compiled and library procedures are found from their code addresses; the
// interpreter keeps a chain of its own, which takes over where the machine stack reaches it.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

struct DebuggerStackFrame;
struct Env;
struct EnvFrame;

PROCEDURE(backtrace, void(Key<EnvFrame*, "frame">, Key<int, "i">));

// Answers whether there is anything to see further out.
int PrintNativeFrame(int number, int pc);

void print_stack_frame(EnvFrame* frame);
DebuggerStackFrame* next_stack_frame(DebuggerStackFrame* frame);  // the caller's, or null

// Whether it is the library's procedure of that name, rather than a program's own.
bool is_library_procedure(ProcDebugInfo* info, Symbol* name);
bool belongs_to_interpreter(ProcDebugInfo* info);

Env* get_debugger_stack_env(DebuggerStackFrame* frame);  // null unless the procedure was compiled from source

// The scope in which to compile an expression about the value: a frame's variables, or else the package.
Env* get_debugger_compile_env(Any value);

}  // namespace vorn
