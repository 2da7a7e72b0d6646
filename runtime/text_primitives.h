// The few operations on texts that everything else is built from. All of them check their bounds.
#pragma once

#include "runtime/array.h"

namespace vorn {

Text* copytext(Text* text, int count);

// The two slices may overlap.
void move_text(Text* source, int source_start, Text* destination, int destination_start, int count);

int text_equal(Text* a, Text* b);

// Whether `whole` is exactly the first `count` characters of `other`.
int compare_text(Text* whole, Text* other, int count);

// The decimal number that the characters start with, or zero. The locale has no say.
float parse_float(std::string_view characters);
float text_to_float(Text* text, int start, int count);

}  // namespace vorn
