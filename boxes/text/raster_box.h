// A paragraph: its children follow one another along lines, and each may itself run over several.
//
// Every child is as wide as the paragraph and stands at its left edge, at the top of the line where it
// starts; only its content is offset. A paragraph has the same shape as its children, so paragraphs nest. A
// text among its arguments becomes a RasterText.
#pragma once

#include "boxes/core/frame.h"
#include "boxes/core/table.h"
#include "boxes/text/selectable_text.h"

namespace vorn {

struct RasterBox : Graphic {
    Graphic* last_line;  // the child that the last line begins with
    Graphic* first_selected;
    Graphic* last_selected;
    // Where a repaint may start: every child before this one ends above the local y that follows, the top of
    // the paint that set them. Null once the children have moved.
    Graphic* paint_start;
    int paint_start_top;
    Base<RasterSelectable> selection;

    INIT(Rest);
    // Gives one baseline to the last line of `previous` and the first lines of `first` to `last`, which are
    // put at y. Each may be null; a null `last` stands for the last child.
    METHOD(set_line_parameters, void(int y, Graphic* previous, Graphic* first, Graphic* last));
    METHOD(pick_child, Graphic*(int x, int y));  // null only without children
};

// A paragraph in which the user can drag a selection.
struct RasterPage : RasterBox {
    Base<SelectEventHandler> selector;

    INIT(Rest);
};

// Ends a line, and leaves as many pixels below it as the inherited property `psep` says.
struct ParaSep : Graphic {
    INIT(Rest);
};

struct IndentedBox : Hbox {
    int indent;

    INIT(Key<int, "indent">, Rest);
};

PROCEDURE(br, Graphic*(Key<int, "psep">));
PROCEDURE(hrule, Frame*(Key<int, "height">));
PROCEDURE(vrule, Frame*(Key<int, "width">));

PROCEDURE(rgb, FColor*(int red, int green, int blue));  // each up to 65535

}  // namespace vorn
