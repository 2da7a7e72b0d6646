// The kinds of node that the interpreter recognizes without a method call. A class's prototype carries its
// kind, so every direct instance has it, and a subclass, which may override `run`, has none.
#pragma once

#include "elaborate/nodes/node.h"

namespace vorn {

enum class Shortcut : int {
    none,
    conditional,
    break_exit,
    return_exit,  // a break out of a procedure's body
    continue_exit,
    local_assignment,
    element_assignment,

    local,
    literal,
    global,
    captured,
    field,
    element,

    // The operators come last.
    add,
    subtract,
    multiply,
    divide,
    remainder,
    bit_or,
    bit_and,
    bit_xor,
    shift_left,
    shift_right,
    shift_right_signed,
    equal,
    not_equal,
    less,
    greater,
    less_or_equal,
    greater_or_equal,
};

inline Shortcut shortcut_of(const Node* node) { return static_cast<Shortcut>(node->shortcut); }

template <class NodeClass>
void set_shortcut(Shortcut kind) {
    static_cast<NodeClass*>(type_of<NodeClass*>()->prototype())->shortcut = static_cast<int>(kind);
}

}  // namespace vorn
