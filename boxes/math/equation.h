// Mathematics, written as nested forms: {eqn {frac {sup x 2} 2}}.
//
// A form's head names an operator in `math-expander-table`, which is handed the argument forms as they were
// read and answers a graphic. There is no precedence and nothing is computed, except inside {value ...}. The
// whole tree of graphics is built once, when `eqn` is expanded.
#pragma once

#include "boxes/core/graphic.h"

namespace vorn {

struct SymbolTable;

using MathExpander = Proc<Any(List* arguments)>;

inline Global<SymbolTable*> math_expander_table;

PROCEDURE(eval_math, Graphic*(Any form));

}  // namespace vorn
