// Fonts, cached by name in the current context. Metrics are in layout units: the host's, divided by the scale
// factor of the graphic context that first asked for the font.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

struct GraphicContext;

struct FFont : Object {
    FFont* next;
    Text* fname;  // "serif-bold-12"
    int ascent;
    int descent;
    int space;
    int endOfSentence;
    int letting;
    int hfont;
    Text* family_name;
    int pointsize;
    bool bold : 1;
    bool italic : 1;
    int : 0;

    INIT(GraphicContext* gc, int hfont);

    int line_height() const { return letting + ascent + descent; }
};

FFont* find_or_load_font(GraphicContext* gc, Text* family, int bold, int italic, int pointsize);

// Through the current graphic context.
PROCEDURE(FCreateFont, FFont*(Text* family, Key<int, "bold">, Key<int, "italic">, Key<int, "pointsize">));
int TextWidth(FFont* font, Text* text, int start, int count);
int CharWidth(FFont* font, char character);

constexpr int default_pointsize = 10;

// Gives back the host fonts of a whole list.
void FFreeFonts(FFont* fonts);

// Makes the current context forget its rectangles, fonts and colours.
void init_gui();

}  // namespace vorn
