// The body of every method that is declared without one.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

// Raises "void method". It reads no arguments, so it fits any slot.
void no_method();

inline Closure* no_method_closure() { return closure<no_method>(); }

}  // namespace vorn
