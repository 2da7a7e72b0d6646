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

// What a wrapper that has stopped stands for: the traced procedure's name; where its definition begins, a
// null file and a line of -1 where that is not known; and its parameters, each as a list of the wrapper's
// variable that holds the argument and the parameter's own name, the rest arguments last. A procedure of the
// library has no names for its positional parameters, which keep the wrapper's.
struct StoppedProcedure {
    Symbol* name;
    Text* file;
    int line;
    List* parameters;
};
StoppedProcedure stopped_procedure();

}  // namespace vorn
