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

// Six significant digits, always with a decimal point. The answer lies in the given room.
using FloatDigits = char[24];
std::string_view spell_float(float number, FloatDigits& room);

}  // namespace vorn
