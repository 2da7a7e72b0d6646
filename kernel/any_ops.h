// Operators for values whose types are known only at run time. Arithmetic is done in floats if either operand
// is one, and otherwise in ints that wrap.
#pragma once

#include "runtime/area.h"
#include "runtime/closure.h"

namespace vorn {

Any add_any(Any a, Any b);
Any sub_any(Any a, Any b);
Any mul_any(Any a, Any b);
Any div_any(Any a, Any b);
Any rem_any(Any a, Any b);
Any and_any(Any a, Any b);
Any or_any(Any a, Any b);
Any xor_any(Any a, Any b);
Any sll_any(Any a, Any b);
Any srl_any(Any a, Any b);
Any sra_any(Any a, Any b);

int eq_any(Any a, Any b);
int ne_any(Any a, Any b);
int lt_any(Any a, Any b);
int le_any(Any a, Any b);
int gt_any(Any a, Any b);
int ge_any(Any a, Any b);

// Integer division as the language does it: a zero divisor raises, and the most negative int over -1 wraps.
int int_quotient(int dividend, int divisor);
int int_remainder(int dividend, int divisor);

Any aref_any(Any array, int index);
Any aset_any(Any array, int index, Any value);

Any any_cast(Any value, Type* type);

// Both are shallow. A null area means the current one.
Vector* copy_vector(Vector* vector);
Any copy_any(Any value, Area* area = nullptr);

}  // namespace vorn
