// Text that is shown as it stands, in one font, and broken only at its line feeds. It is a box, so in a
// paragraph it is one unbreakable item.
//
// A line feed belongs to the line that it starts. One at the very beginning therefore makes no empty line.
#pragma once

#include "boxes/core/font_graphic.h"
#include "boxes/text/simple_text.h"

namespace vorn {

struct InputPort;

struct Verbatim : FontGraphic {
    int total_height;
    Base<SimpleText> text;

    INIT(Text* text, Key<int, "len">, Key<int, "maxlen">, Rest);
    METHOD(find_newline, int(Text* text, int start, int end));  // the first after `start`, or else `end`
    METHOD(get_color, Any(int line));                           // lines count from 1
    METHOD(print, void(OutputPort* port));
};

// Any value, as it prints.
struct CastVerbatim : Verbatim {
    Any original_value;

    INIT(Any value);
};

// Source text with one line in red.
struct CodeText : Verbatim {
    int highlight;  // that line, or 0

    INIT(Text* text, Key<int, "highlight">, Rest);
    METHOD(line_height, int());
};

struct Tab : Verbatim {
    INIT(int spaces);
};

// The rest of the port, with tabs as spaces and no other control character but the line feed.
PROCEDURE(read_verbatim, Text*(InputPort* port));

}  // namespace vorn
