// A plain editor of several lines. It is as wide as its `width` property, or as `size` letters, or else takes
// all the room it is offered.
#pragma once

#include "boxes/text/editable_text.h"
#include "boxes/text/verbatim.h"

namespace vorn {

struct EditVerbatim : Verbatim {
    static constexpr int any_length = -1;

    int given_length;
    int cwidth;  // of an "m"
    Base<SelectableText> selection;
    Base<EditableText> editor;

    INIT(Key<Text*, "itext">, Key<int, "size">, Rest);
    METHOD(y_to_line, int(int y));
    METHOD(draw_highlight, void(GraphicContext* gc));
};

// Gives a box the sunken, tinted look of a place to type in.
void style_as_editor(Graphic* box);

}  // namespace vorn
