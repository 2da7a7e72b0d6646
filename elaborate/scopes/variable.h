// Local variables, as the compiler and the debugger know them.
//
// For a Variable, the binding's `offset` is its slot in an interpreter frame, its `binder` the scope, and its
// `initial_value` the node that initializes it, if any.
#pragma once

#include "runtime/type.h"

namespace vorn {

struct Operand;

struct ValueCell : Object {
    Any value;

    INIT(Any value);
};

struct Variable : Binding {
    Operand* location;  // in generated code
    bool assigned : 1;
    bool closed_over : 1;
    int : 0;

    INIT(Symbol* name, Type* type, Any initial_value);

    // Whether it lives in a ValueCell, which its procedure and the closures share. Closures copy all the
    // others. The answer is final once the variable's scope has been compiled.
    bool is_boxed() const { return assigned && closed_over; }

    // Its value, given its slot in an interpreter frame. The slot is asked first: that is cheaper, and the
    // debugger can make a variable boxed while frames exist in which it is not.
    [[gnu::always_inline]] Any& place_in(Any& slot) const {
        return slot.type == type_of<ValueCell*>() && is_boxed() ? from_word<ValueCell*>(slot.value)->value
                                                                : slot;
    }
};

// A variable of the enclosing procedure, as seen from a closure.
struct HeapClosureVar : Variable {
    Variable* real_var;
    int closure_env_offset;  // in bits, within a native heap frame

    INIT(Variable* variable);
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
