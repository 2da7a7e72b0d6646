// In a document, a blank line parts two paragraphs.
#pragma once

#include "kernel/access.h"
#include "kernel/contexts.h"

namespace vorn {

struct Form;

// Reads the prose that follows a value. The reader drops the blanks that a text starts with, but this one
// parts two words: {bold one} two, or {bold one} {italic two}.
Any read_after_value(Form* form);

// Where the next break starts and how long it is, or -1 and 0. A break runs from a line end over all the
// blanks that follow, of which one must be another line end.
Values<int, int> find_newline_pair(Text* text, int start);

// Hands over a copy of each paragraph, in the default area, and para_sep_token for each break.
template <class Take>
void split_paragraphs(Text* text, const Take& take) {
    int start = 0;
    do {
        const auto [position, length] = find_newline_pair(text, start);
        const int end = position < 0 ? text->length : position;
        take(Any(make_text(text->view(start, end - start), the_default_area())));
        if (position >= 0) take(Any(para_sep_token));
        start = end + length;
    } while (start < text->length);
}

}  // namespace vorn
