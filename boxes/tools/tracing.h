// Tracing a procedure or a method while the program runs, or stopping in it.
//
// A wrapper is compiled, and its closure trades contents with the procedure's, so every reference that exists
// already leads to the wrapper. Method tables hold copies of closures, and are written again.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

// The text is "name" or "Class.method". For a null or empty one nothing happens.
PROCEDURE(instrument, void(Text* name, int stops));
PROCEDURE(uninstrument, void(Text* name));
PROCEDURE(uninstrument_all, Any());

}  // namespace vorn
