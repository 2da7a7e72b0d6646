// For macros that take keywords among their arguments.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

// Answers the keyword items, each as a list of its name and its value, and then the other items.
PROCEDURE(macro_split_keywords, Values<List*, List*>(List* items));

}  // namespace vorn
