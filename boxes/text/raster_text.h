// A run of words in one font, which breaks itself into lines at white space.
//
// Any amount of white space is one gap, twice as wide after a sentence. A word is never split, not even where
// the next sibling carries it on, as punctuation after a change of style does. Nothing is remembered of the
// breaks: layout, drawing and hit testing each find them again with a WordFlow.
#pragma once

#include "boxes/core/graphic.h"
#include "boxes/text/editable_text.h"
#include "boxes/text/simple_text.h"

namespace vorn {

struct RasterText : Graphic {
    int last_line;  // counting from 0
    FFont* font;
    int continuation_width;  // of the word that the next sibling carries the last one on with, if it does
    Base<SimpleText> text;
    Base<SelectableText> selection;

    INIT(Text* text, Key<int, "len">, Key<int, "maxlen">, Key<int, "editable?">, Rest);
    METHOD(end_of_sentence, int(int index));
    METHOD(find_nonspace_char, int(int from));  // these two answer the length if there is none
    METHOD(find_space_char, int(int from));
    METHOD(y_to_line, int(int y));  // only good for telling which of two points comes first
    METHOD(draw_highlight, void(GraphicContext* gc));
    METHOD(print, void(OutputPort* port));
};

struct EditableRasterText : RasterText {
    Base<EditableText> editor;

    INIT(Key<Text*, "itext">, Rest);
};

PROCEDURE(SentenceTerminator, int(char character));
bool is_sentence_terminator(char character);  // as SentenceTerminator answers, without a call

// The character that says whether the word whose last character is at `index` ends a sentence: a closing
// quote is looked through.
inline char sentence_mark(const Text* text, int index) {
    return text->at(index) == '"' && index > 0 ? text->at(index - 1) : text->at(index);
}

// Whether the run finds its words and the ends of its sentences as RasterText does, with nothing traced, so
// that a walk over its words may read the characters itself.
bool finds_words_plainly(const RasterText* run);

}  // namespace vorn
