// Selecting by dragging the pointer.
//
// A selection is a pair of points rather than of indices, so a paragraph can hand the same pair to each of
// its children. A text graphic keeps the points in its own properties `start-x`, `start-y`, `stop-x` and
// `stop-y`, and `highlight` says whether they count. All three classes are further bases of a graphic.
#pragma once

#include "boxes/core/event_handler.h"

namespace vorn {

struct Graphic;
struct GraphicContext;

struct RasterSelectable : Object {
    METHOD(selected, void(int start_x, int start_y, int stop_x, int stop_y));
    METHOD(deselected, void());
    METHOD(copy_text, Text*());
    METHOD(cut_text, Text*());
    METHOD(paste_text, void(Text* text));
};

// For a graphic that is also a TextProtocol.
struct SelectableText : RasterSelectable {};

// For a graphic that is also a RasterSelectable.
struct SelectEventHandler : EventHandler {
    int xclick;  // where the selection began
    int yclick;
    bool selecting : 1;
    bool start_drag : 1;  // pressed, but not moved far enough yet
    int : 0;

    METHOD(selectable, RasterSelectable*());
    METHOD(drag_selection, void(PointerEvent* event));
};

struct TextRange {
    int start;
    int end;  // exclusive

    int count() const { return end - start; }
    bool is_empty() const { return start >= end; }
};

bool is_highlighted(const Graphic* text_graphic);

// The characters under the two points and those between them.
TextRange selected_range(const Graphic* text_graphic);

// What SelectableText does, for any graphic that is also a TextProtocol.
void highlight_between(Graphic* text_graphic, int start_x, int start_y, int stop_x, int stop_y);
void remove_highlight(Graphic* text_graphic);
Text* highlighted_text(Graphic* text_graphic);  // "" without a highlight

// A place in a line of text.
struct LinePoint {
    int x;
    int top;
    int bottom;
};

// Inverts all that is read between two places, in lines of that width.
void invert_between(GraphicContext* gc, LinePoint start, LinePoint stop, int width);

}  // namespace vorn
