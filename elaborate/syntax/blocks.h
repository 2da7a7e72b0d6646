// Blocks: the one construct behind let, loop and the bodies of procedures.
//
// A block starts with its variables, and everything from the first datum that declares none is its body. Its
// tag says which exits aim at it: `void` a plain break or continue, `:return` a return, and null nothing at
// all.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

struct Env;
struct FeState;
struct Form;
struct Node;

inline Symbol* return_tag() { return ":return"_sym; }

// A block yields what a break gives it, and with `ret?` also its last expression. With `letrec?` every
// variable is in scope in every initializer.
PROCEDURE(really_compile_block, Node*(Symbol* tag, Form* form, Env* env, FeState* state, Key<int, "ret?">,
                                      Key<int, "loop?">, Key<int, "letrec?">));

}  // namespace vorn
