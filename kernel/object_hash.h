// Object numbers. A printed object shows a small number, by which `@` finds it again. Numbers belong to the
// current context, start at 1, are never reused, and keep nothing alive.
#pragma once

#include "runtime/any.h"

namespace vorn {

void init_object_hash();
int object_hash(Any value);
Any object_numbered(int number);  // the language's `@`

}  // namespace vorn
