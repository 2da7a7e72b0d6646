// Running text in a style, links and pictures: {bold Some text {italic and more}}.
//
// Each style is a paragraph with a property, and a paragraph flows on inside the one that holds it. The
// answers are graphics, although their type does not say so.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

PROCEDURE(paragraph_expander, Any(Rest));
PROCEDURE(nobreak_expander, Any(Rest));
PROCEDURE(bold_expander, Any(Rest));
PROCEDURE(italic_expander, Any(Rest));
PROCEDURE(big_expander, Any(Rest));
PROCEDURE(tiny_expander, Any(Rest));
PROCEDURE(small_expander, Any(Rest));
PROCEDURE(title_expander, Any(Rest));
PROCEDURE(param_expander, Any(Any name, Rest ignored));
PROCEDURE(anchor_expander, Any(Key<Text*, "url">, Key<Text*, "file">, Rest));

// A document reads each of its pictures once.
PROCEDURE(image, Any(Any file_or_name));

}  // namespace vorn
