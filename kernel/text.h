// Searching, comparing and copying texts. New texts are made in the current area, and a search that finds
// nothing answers -1. Where C++ only looks at a text, text->view() and std::string_view do as well.
#pragma once

#include "runtime/closure.h"
#include "runtime/text_primitives.h"

namespace vorn {

int text_hash(Text* text);
int text_compare(Text* a, Text* b);  // -1, 0 or 1

int match_prefix(Text* prefix, Text* text);
PROCEDURE(match, int(Text* pattern, Text* text, Key<int, "start">, Key<int, "len">));
int text_pos(Text* text, char wanted);
int text_rpos(Text* text, char wanted);

Text* subtext(Text* text, int start, int count);
Text* text_append(Text* a, Text* b);
Text* concatenate(std::initializer_list<std::string_view> pieces, Area* area = nullptr);

PROCEDURE(text_replace,
          Text*(Text* destination, Text* source, int count, Key<int, "s-offset">, Key<int, "d-offset">));
Text* text_fill(Text* text, char filler);

}  // namespace vorn
