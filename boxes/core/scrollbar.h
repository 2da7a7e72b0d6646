// A scroll bar: two arrows, and a thumb on the track between them.
//
// Its value is in pixels, and its own length stands for the extent that is in view, so the value runs from
// `min` to `max` less that length. Each change goes to the parent's method `Scroll`, if it has one.
#pragma once

#include "boxes/core/event_handler.h"
#include "boxes/core/rectangular_graphic.h"

namespace vorn {

inline Global<int> FScrollbarWidth;

struct FScrollbar : RectangularGraphic {
    Symbol* direction;  // `vertical` or `horizontal`
    FRect* button1;     // the arrow that points up or left
    FRect* button2;
    FRect* thumb;
    int min;
    int max;
    int value;
    int ovalue;  // the value when the drag began
    int pagesize;
    float pixels_per_unit;
    int hidden;
    Symbol* pressed;  // `up`, `down`, `left`, `right`, `thumb` or null
    Word timer_event;
    Symbol* timer_state;  // the step that is repeated: `line-up`, `line-down`, `page-up`, `page-down` or null
    int xclick;
    int yclick;
    int thickness;
    int dragging;
    Base<EventHandler> events;

    INIT(Symbol* direction, int thickness);
    METHOD(length, int());  // raises unless the layout is valid
    METHOD(hide, void());
    METHOD(show, void());
    METHOD(set_scroll_parameters,
           void(Key<Any, "min">, Key<Any, "max">, Key<Any, "value">, Key<Any, "pagesize">));
    METHOD(position_thumb, void(int force));
    METHOD(DrawButton, void(GraphicContext* gc, FRect* clip, FRect* button, Symbol* which));
    METHOD(CheckButton, int(PointerEvent* event, FRect* button, Symbol* which));
    METHOD(set_timer_state, void(Symbol* step));

    bool is_vertical() const { return direction == "vertical"_sym; }

    // A release ends the pointer grab. This lets a menu that holds the bar take it again.
    void after_each_release(Action* action) { set_one_property("release-action"_sym, action); }
};

// How far an arrow scrolls.
PROCEDURE(text_line_height, int(Graphic* graphic));

}  // namespace vorn
