// A drawing: a frame of fixed size on which graphics lie where they are put, and its editor.
//
// What a drag on the editor does depends on the mode of its toolbar. While the button is down, `drag_action`
// moves an outline; on release, `release_action` makes the object. Objects are moved by drag and drop, so
// they move between canvases as easily as within one.
//
// A drawing is saved as the expression that builds it, and loaded by evaluating that:
//
//     {let c:EditCanvas={EditCanvas 300 200 ...} {c.add-item {Line width=40 height=-30} 10 20} c}
#pragma once

#include "boxes/core/drag_container.h"
#include "boxes/core/drop_target.h"

namespace vorn {

struct EditCanvas;
struct TextElement;

using DragAction = Proc<void(EditCanvas*, Graphic* surface, int x, int y)>;
using ReleaseAction = Proc<Graphic*(EditCanvas*, Graphic* surface, int dx, int dy)>;  // null for nothing

struct Canvas : Frame {
    INIT(int width, int height, Rest);
    METHOD(add_item, Graphic*(Graphic* item, int x, int y, Key<int, "selected?">));  // answers the new child
};

// Whatever is inside finds it in the inherited property `canvas`.
struct EditCanvas : Canvas {
    // For new objects
    Any draw_color;
    Any fill_color;
    Text* font_family;
    int font_size;
    int font_bold;
    int font_italic;
    Graphic* bullet;
    int indent;

    TextElement* active_text_element;  // the paragraph that last had the keyboard

    int startx;  // of the drag
    int starty;
    int currentx;  // where its outline was last drawn to
    int currenty;
    int dragFlags;  // the Edges that a knob is moving, or 0
    int dragl;      // the outline of that resize, in the coordinates of the SelectedBox
    int dragt;
    int dragr;
    int dragb;

    bool editable : 1;
    int : 0;
    DragAction* drag_action;  // null between drags
    ReleaseAction* release_action;

    Base<EventHandler> events;
    Base<DragContainer> container;
    Base<DropTarget> target;

    INIT(int width, int height, Key<int, "editable?">, Key<Any, "draw-color">, Key<Any, "fill-color">, Rest);
    METHOD(toggle_bullet, void());  // these three work on the active paragraph
    METHOD(increase_indent, void());
    METHOD(decrease_indent, void());
    METHOD(force_square, Values<int, int>(Symbol* mode, int x, int y));
    METHOD(save_in, void(Any file_or_name));
};

// Moves a text box on the canvas up as far as it takes for its bottom to show, once it has grown, but no
// further than the top: one taller than the canvas runs past the bottom edge. A box elsewhere stays.
void keep_text_on_canvas(EditCanvas* canvas, Graphic* text_box);

}  // namespace vorn
