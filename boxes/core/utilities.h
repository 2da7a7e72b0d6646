// Equality and random numbers, as programs know them.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

// `equal?`: the same type, and the same object, number or characters.
PROCEDURE(is_equal, int(Any a, Any b));

// From 0 to the largest int.
PROCEDURE(ranword, int());

}  // namespace vorn
