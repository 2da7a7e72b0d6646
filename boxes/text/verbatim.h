// Text that is shown as it stands, in one font, and broken only at its line feeds. It is a box, so in a
// paragraph it is one unbreakable item.
//
// A line feed belongs to the line that it starts. One at the very beginning therefore makes no empty line.
//
// A selection across a page highlights its characters, kept as those of a text graphic are
// (selected_graphics.h).
#pragma once

#include <utility>

#include "boxes/core/font_graphic.h"
#include "boxes/text/simple_text.h"

namespace vorn {

struct GraphicContext;
struct InputPort;

struct VerbatimLine {
    int number;  // counting from 1
    int top;
    int feed;   // the index of its line feed, or `start` if it has none
    int start;  // of the characters that show
    int end;
};

struct Verbatim : FontGraphic {
    int total_height;
    Base<SimpleText> text;

    INIT(Text* text, Key<int, "len">, Key<int, "maxlen">, Rest);
    METHOD(find_newline, int(Text* text, int start, int end));  // the first after `start`, or else `end`
    METHOD(get_color, Any(int line));                           // lines count from 1
    METHOD(print, void(OutputPort* port));

    // for (auto line = first_line(); has(line); line = line_after(line)). An empty text has no lines.
    VerbatimLine first_line() const { return line_at(1, 0, 0); }
    VerbatimLine line_after(const VerbatimLine& line) const {
        return line_at(line.number + 1, line.top + font->line_height(), line.end);
    }
    bool has(const VerbatimLine& line) const { return line.feed < text->length; }

    // Where the caret before the character stands: x, and the top of its line.
    std::pair<int, int> position_of(int index) const;

private:
    VerbatimLine line_at(int number, int top, int index) const;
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

// Drawing, for a subclass that draws more.
void draw_verbatim_lines(Verbatim* self, GraphicContext* gc);
void draw_verbatim_highlight(Verbatim* self, GraphicContext* gc);  // the own properties' selection

// The rest of the port, with tabs as spaces and no other control character but the line feed.
PROCEDURE(read_verbatim, Text*(InputPort* port));

}  // namespace vorn
