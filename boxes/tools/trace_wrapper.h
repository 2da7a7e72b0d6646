// The procedure that stands in for a traced one. It is written as source, with the same signature, and
// compiled like any other. It prints a line, calls {get-real-proc 'name} and prints another:
//
//     0 Calling fib with arguments {2}
//      1 Calling fib with arguments {1}
//      1 Returned from fib with values {1}
#pragma once

#include "runtime/runtime.h"

namespace vorn {

// With `stops`, the wrapper opens the console's debugger before each call.
PROCEDURE(make_instrumented_proc, List*(ProcType* type, Symbol* name, int stops));

// The name of the procedure whose wrapper is stopping at its breakpoint on this thread, taken by the stop:
// null for a breakpoint that no wrapper announced.
Symbol* stopping_procedure();

// The name of a positional parameter of the wrapper: a0, a1 ...
Symbol* positional_name(int position);

// Whether every wrapper calls it, so that one around it would call itself without end.
bool is_used_by_wrappers(Symbol* name);

}  // namespace vorn
