// Cells that remember how their value is computed from other cells.
//
// A value is computed when it is read, and kept until an input changes. A change travels up the graph: it
// invalidates the cells that others depend on, and runs the final ones at once, for the sake of their
// effects.
#pragma once

#include "runtime/list.h"
#include "runtime/type.h"

namespace vorn {

struct Dynamic : Object {
    List* parents;  // the cells that are computed from this one, newest first
    Any thunk;      // a DynamicThunk, a procedure, or void for a plain cell
    Any value;
    int valid;

    INIT(Any value, Key<int, "valid?">);
    METHOD(cast_to, Dynamic*(Any value));
    METHOD(get_value, Any());
    METHOD(set_value, void(Any value));
    METHOD(add_parent, void(Dynamic* dependant));
    METHOD(propagate, void(int invalidate));
    METHOD(print, void(OutputPort* port));
};

using Binop = Proc<Any(Any, Any)>;
using Relop = Proc<int(Any, Any)>;

// The value as a cell that tells the dependant of its changes.
Dynamic* to_dynamic(Any value, Dynamic* dependant);

Dynamic* dynamic_binop(Binop* op, Any x, Any y);
Dynamic* dynamic_relop(Relop* op, Any x, Any y);
Dynamic* dynamic_if(Any condition, Any consequent, Any alternative);
PROCEDURE(dynamic_call, Dynamic*(Any function, Rest));

}  // namespace vorn
