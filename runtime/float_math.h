// Floating-point routines that the interpreter, dynamic arithmetic and generated code share, so that all
// three give the same answers.
//
// A NaN is unordered: every comparison with one is false, except that it is unequal to everything, itself
// included.
#pragma once

#include "runtime/word.h"

namespace vorn {

inline float float_add(float a, float b) { return a + b; }
inline float float_subtract(float a, float b) { return a - b; }
inline float float_multiply(float a, float b) { return a * b; }
inline float float_divide(float a, float b) { return a / b; }
inline bool float_equal(float a, float b) { return a == b; }
inline bool float_less(float a, float b) { return a < b; }
inline bool float_less_or_equal(float a, float b) { return a <= b; }

// Routines for generated code. Each takes doubles on the stack and answers an int.
enum class DoubleHelper { to_int, greater, greater_or_equal, less, less_or_equal, equal, not_equal };

Word double_helper_address(DoubleHelper helper);

}  // namespace vorn
