// Pieces of syntax for macros that are written in C++.
#pragma once

#include "runtime/list.h"

namespace vorn {

List* typed_param(Any name, Any type);                   // name:type
List* initialized_param(Any name, Any type, Any value);  // name:type = value

// One expression that does the work of several.
Any blockify(List* body);

// A name that no program can write. It is always the same one, so an inner use hides an outer.
Symbol* gensym();

// The statements of a counting loop that come after its variables: the steps, run at the top of every round
// but the first, then the rest. A `continue` starts the loop's body again, so a round that the body cuts
// short still steps. A flag among the loop's variables, which the first round clears, tells it from the
// others. The first round runs the statements of `first_round_only` instead of the steps.
List* step_after_first_round(List* steps, List* rest, List* first_round_only = nullptr);

}  // namespace vorn
