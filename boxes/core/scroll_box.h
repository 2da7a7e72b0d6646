// A window onto a larger graphic: a table of a frame, a scroll bar to its right and another below.
//
// Scrolling moves the frame's origin and lays nothing out. The local property `type` (`both`, `vertical` or
// `horizontal`) chooses the bars; a bar keeps its room but is hidden while the contents fit.
#pragma once

#include "boxes/core/frame.h"
#include "boxes/core/table.h"

namespace vorn {

struct FScrollbar;

// Passes every change of its contents up, so that the bars are fitted again.
struct ScrollFrame : Frame {
    INIT(Rest);
};

struct ScrollBox : Table {
    FScrollbar* vscroll;  // both exist, even if they are not in the table
    FScrollbar* hscroll;
    ScrollFrame* view;
    Action* init_action;  // called with the box once its sizes are first known
    bool has_horizontal : 1;
    bool has_vertical : 1;
    int : 0;

    INIT(Graphic* contents, Key<Any, "x">, Key<Any, "y">, Key<Action*, "init-action">, Rest);
    METHOD(contents, Graphic*());
    METHOD(replace_contents, Graphic*(Graphic* contents));  // answers the old ones
    METHOD(Scroll, void(Symbol* direction, int value));
    METHOD(scroll_to, void(Key<int, "x">, Key<int, "y">));
    METHOD(scroll_dimension_to_include, void(FScrollbar* bar, int position));
    METHOD(scroll_to_include, bool(Key<int, "x">, Key<int, "y">));  // false while the layout is invalid
    METHOD(scroll_to_object, void(Graphic* target, Key<int, "vertical-only?">, Key<int, "horizontal-only?">));
    METHOD(get_vertical_position, int());
    METHOD(get_horizontal_position, int());
};

PROCEDURE(scrollbox, ScrollBox*(Graphic* contents, Key<Any, "x">, Key<Any, "y">, Rest));

}  // namespace vorn
