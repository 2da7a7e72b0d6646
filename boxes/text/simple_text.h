// The characters of a text graphic, and the caret among them.
//
// Neither class is a graphic. They are further bases of one, which supplies the geometry: find_index and
// index_to_x_y. Every edit asks that graphic for a new layout.
#pragma once

#include "host/contract.h"

namespace vorn {

struct FFont;
struct OutputPort;

// Programs know it as `Text`.
struct TextProtocol : Object {
    METHOD(find_index, int(int x, int y));
    METHOD(pick_word, Text*(int x, int y));  // null where there is no word
    METHOD(get_length, int());
    METHOD(get_current, int());
    METHOD(set_current, void(int index));  // an index outside the text stands for its end
    METHOD(get_text, Text*());             // a copy
    METHOD(set_text, void(Text* text));
    METHOD(subtext, Text*(int start, int count));
    METHOD(text_equal, int(Text* other, Key<int, "ignore-case?">, Key<int, "offset">));
    METHOD(index_to_x_y, Values<int, int>(int index));  // y is the top of the character's line
    METHOD(set_current_index, void(PointerEvent* event));
    METHOD(insert_char, void(char character));  // these two at the caret, which moves on
    METHOD(insert_text, void(Text* text, int start, int count));
    METHOD(delete_range, void(int from, int to));  // `delete`
    METHOD(delete_char, void());                   // the one before the caret
};

struct SimpleText : TextProtocol {
    Text* txt;  // of which only the first `length` characters count
    int length;
    int maxlength;  // 0 while the array is someone else's; the first edit copies it
    int current;    // the caret

    INIT(Text* txt, int length, int maxlength);
    METHOD(make_room_for, int(int count));  // opens a gap at the caret, and answers where it starts
    METHOD(debug_print, void(OutputPort* port));

    int width_of(FFont* font, int start, int end) const;
    // The character that is drawn x pixels from the one at `start`, or `end` if they do not reach that far.
    int index_at(FFont* font, int start, int end, int x) const;
};

// Whether the character ends a word that could be looked up in the documentation.
PROCEDURE(is_docword_break_char, int(char character));

}  // namespace vorn
