// Reading and running what the user has typed. Only the first datum of a text counts.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

struct Env;
struct Form;

PROCEDURE(parse_from_text, Any(Text* text));
PROCEDURE(parse_s_expr, Any(Text* text));  // a form comes back as a list
PROCEDURE(elaborate_text, Any(Text* text, Key<Env*, "env">));

// What the user typed into the dialog of that name, which names it as the place of its errors: line 1 of the
// dialog, for a name as for a form.
Form* typed_in(Text* text, Text* dialog);
Any elaborate_typed(Text* text, Text* dialog);

// The two sides of `left.right`. For any other datum both are void, and it tests false.
struct DottedName {
    Any left;
    Any right;

    explicit operator bool() const { return !left.is_void(); }
};

DottedName as_dotted_name(Any datum);

}  // namespace vorn
