// Between forms, which compilers read, and lists, which `quote` yields and macros work on.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

struct Env;
struct Form;

// What remains of the form, with nested forms as nested lists.
List* form_to_list(Form* form);

// The same for a macro: the cells remember their position, and a nested form that a form reader wants to read
// for itself stays a form.
List* macro_form_to_list(Form* form, Env* env);
Any macro_form_to_s_expr(Any datum, Env* env);

// A list as a form, at its own position if it knows one and otherwise at the given one. Other data stay as
// they are.
Any s_expr_to_thing(Any datum, Text* source, int line);

}  // namespace vorn
