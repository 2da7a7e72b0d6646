// The wrapper that an EditCanvas puts around each of its objects, selected or not, so that any graphic can be
// selected, dragged and resized without knowing of it.
//
// It stands out from its object by half a knob on every side. The state of a resize is kept in the canvas.
#pragma once

#include "boxes/core/selectee.h"

namespace vorn {

struct CanvasTextBox;
struct EditCanvas;

constexpr int knob_size = 6;
constexpr int half_knob_size = knob_size / 2;

// A knob is known by the edges that it moves.
enum Edge { left_edge = 1, top_edge = 2, right_edge = 4, bottom_edge = 8 };

struct SelectedBox : RectangularGraphic {
    EditCanvas* canvas;
    Base<Dragee> dragee;

    INIT(EditCanvas* canvas, Graphic* object, int unused);
    METHOD(move_object, void(int dx, int dy));
    METHOD(draw_knobs, void(GraphicContext* gc));
    METHOD(inside_knob, int(int x, int y, int knob_x, int knob_y));
    METHOD(which_knob, int(int x, int y));  // its Edges, or 0
    METHOD(update_drag, void(EditCanvas* canvas, int dx, int dy));
    METHOD(canvas_child_source, Any());

    Graphic* object() const { return children; }
};

// Shows a frame when it is selected, and its knobs only after a further press.
struct SelectedTextBox : SelectedBox {
    bool shows_knobs : 1;
    int : 0;

    INIT(EditCanvas* canvas, CanvasTextBox* text_box, int unused);
};

}  // namespace vorn
