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

}  // namespace vorn
