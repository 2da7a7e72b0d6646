// How variables, parameters and fields are declared: x, x:T, x = V, x:T = V, and `...` or `rest`.
// Also the attribute words that may stand before a definition.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

struct Env;
struct FeState;
struct Form;
struct TypeBuilder;

// Adds the binding to the builder, or answers null if the datum declares nothing. The initial value is a node
// with `eval-before?`, and otherwise the datum as written.
PROCEDURE(parse_binding,
          Binding*(TypeBuilder* builder, Any datum, Env* env, FeState* state, Key<int, "eval-before?">));

// Both answer Access bits; the second also what follows the words.
int parse_attributes_from_form(Form* form);
Values<int, List*> parse_attributes_from_list(List* list);

}  // namespace vorn
