// Processor faults as language errors: a null reference, a division by zero, a stack overflow.
//
// Neither C++ nor generated code tests for these. The signal handler makes the faulting instruction appear to
// call the report, which therefore runs on the thread's own stack, with the faulting frames there to inspect,
// and may run anything, a debugger or a dialog. An overflow leaves no room for that: it is reported briefly
// from the signal stack.
#pragma once

#include <csignal>

namespace vorn {

void catch_faults();

// Raises what a division instruction would, for code that tests its divisor.
[[noreturn, gnu::cold]] void division_by_zero();

// Runs the function on the thread's signal stack, which has room whatever is left of the thread's own stack.
// Only where no handler is using it: not in a handler, nor in what a handler calls.
void call_on_signal_stack(void (*function)());

// The handler runs on the thread's signal stack.
void handle_signal(int number, void (*handler)(int, siginfo_t*, void* context), int flags);

}  // namespace vorn
