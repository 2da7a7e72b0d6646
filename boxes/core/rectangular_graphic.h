// Boxes: content inside a margin and a bevelled border, on a background.
//
// A subclass lays out only its content, in three passes that mirror Graphic's:
//
//     rectangular_request_width      sets min_width and h_stretch
//     rectangular_set_width          sets ascent, descent and v_stretch
//     rectangular_stretch_vertical   grows by no more than it is offered
//
// RectangularGraphic adds the margin and border, moves to a new line if the box does not fit on this one, and
// skips the passes of a box that has not changed. Local coordinates start at the corner of the content.
#pragma once

#include "boxes/core/graphic.h"

namespace vorn {

struct RectangularGraphic : Graphic {
    int ascent;
    int descent;
    int width;
    int min_width;
    int h_stretch;
    int v_stretch;
    int border_width;  // these three are read from the local properties in the first pass
    int margin;
    FColor* background;

    INIT(Rest);
    METHOD(border_style, Symbol*());
    METHOD(rectangular_get_width, int());
    METHOD(rectangular_get_height, int());
    METHOD(rectangular_request_width, void());
    METHOD(rectangular_set_width, void(int width));
    METHOD(rectangular_stretch_vertical, void(int extra_height));

    int inset() const { return border_width + margin; }  // of the content, on each side
};

// A base for the boxes that programs define.
struct Box : RectangularGraphic {
    INIT(Rest);
};

// A leaf of a fixed size, which stands on the baseline.
struct SimpleGraphic : RectangularGraphic {
    INIT(Rest);
    METHOD(layout, Values<int, int>());  // the width and the height
};

// An ascent and a descent as the graphic's `valign` property would have them.
PROCEDURE(graphic_compute_valign, Values<int, int>(Graphic* graphic, int ascent, int descent));

}  // namespace vorn
