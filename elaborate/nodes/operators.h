// What the operator nodes compute. Two ints or two floats are done in line; everything else, errors included,
// is left to the dynamic procedures.
#pragma once

#include "elaborate/nodes/shortcut.h"
#include "elaborate/nodes/values.h"
#include "runtime/float_math.h"

namespace vorn {

Any apply_dynamic_operator(Node* node, Any left, Any right);

IN_LINE bool apply_to_ints(Shortcut operation, int a, int b, int& result) {
    using enum Shortcut;
    const int shift = b & (word_bits - 1);
    // clang-format off
    switch (operation) {
        case add: result = a + b; return true;
        case subtract: result = a - b; return true;
        case multiply: result = a * b; return true;
        case divide: return b > 0 && (result = a / b, true);
        case remainder: return b > 0 && (result = a % b, true);
        case bit_or: result = a | b; return true;
        case bit_and: result = a & b; return true;
        case bit_xor: result = a ^ b; return true;
        case shift_left: result = a << shift; return true;
        case shift_right: result = static_cast<int>(to_word(a) >> shift); return true;
        case shift_right_signed: result = a >> shift; return true;
        case equal: result = a == b; return true;
        case not_equal: result = a != b; return true;
        case less: result = a < b; return true;
        case greater: result = a > b; return true;
        case less_or_equal: result = a <= b; return true;
        case greater_or_equal: result = a >= b; return true;
        default: return false;
    }
    // clang-format on
}

IN_LINE bool apply_to_floats(Shortcut operation, float a, float b, Any& result) {
    using enum Shortcut;
    // clang-format off
    switch (operation) {
        case add: result = float_add(a, b); return true;
        case subtract: result = float_subtract(a, b); return true;
        case multiply: result = float_multiply(a, b); return true;
        case divide: result = float_divide(a, b); return true;
        case less: result = float_less(a, b); return true;
        case greater: result = float_less(b, a); return true;
        case less_or_equal: result = float_less_or_equal(a, b); return true;
        case greater_or_equal: result = float_less_or_equal(b, a); return true;
        default: return false;
    }
    // clang-format on
}

IN_LINE Any apply_operator(Node* node, Any left, Any right) {
    const Shortcut operation = shortcut_of(node);
    if (left.type == right.type) [[likely]] {
        if (left.is<int>()) [[likely]] {
            int result;
            if (apply_to_ints(operation, from_word<int>(left.value), from_word<int>(right.value), result))
                return {left.type, to_word(result)};
        } else if (left.is<float>()) {
            Any result;
            if (apply_to_floats(operation, from_word<float>(left.value), from_word<float>(right.value),
                                result))
                return result;
        }
    }
    return apply_dynamic_operator(node, left, right);
}

}  // namespace vorn
