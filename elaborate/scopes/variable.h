// Local variables, as the compiler and the debugger know them.
//
// For a Variable, the binding's `offset` is its slot in an interpreter frame, its `binder` the scope, and its
// `initial_value` the node that initializes it, if any.
#pragma once

#include "runtime/type.h"

namespace vorn {

struct Operand;

struct Variable : Binding {
    Operand* location;  // in generated code
    bool assigned : 1;
    bool closed_over : 1;
    int : 0;

    INIT(Symbol* name, Type* type, Any initial_value);

    // Whether it lives in a ValueCell, which its procedure and the closures share. Closures copy all the
    // others. The answer is final once the variable's scope has been compiled.
    bool is_boxed() const { return assigned && closed_over; }
};

// A variable of the enclosing procedure, as seen from a closure.
struct HeapClosureVar : Variable {
    Variable* real_var;
    int closure_env_offset;  // in bits, within a native heap frame

    INIT(Variable* variable);
};

struct ValueCell : Object {
    Any value;

    INIT(Any value);
};

// A range over the variables of a scope: for (Variable* variable : variables_of(scope)).
template <class V>
struct Variables {
    V* variable;

    Variables begin() const { return *this; }
    Variables end() const { return {nullptr}; }
    V* operator*() const { return variable; }
    void operator++() { variable = static_cast<V*>(variable->next); }
    bool operator==(const Variables&) const = default;
};

}  // namespace vorn
