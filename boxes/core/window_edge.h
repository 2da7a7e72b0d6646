// How far prose may run: the room from the left edge of the graphic being laid out to the right edge of the
// scrolling frame that shows it.
//
// A page is as wide as its widest element, so that a line of code, a picture or a wide table can be scrolled
// to. But a paragraph or a table that could be narrower than the page is offered no more than this room, so
// that prose wraps to the window, and only what cannot be narrower reaches past its edge.
//
// The room belongs to the width pass, as the width that it offers does. A scrolling frame sets it for its
// contents, and each box hands it on to its children less the distance to their left edges. A pass that
// starts outside every scrolling frame has none, nor has what is inside a box of a fixed width. A box whose
// layout depends on the room, as one wider than it does, notes it with its width, and lays out again when
// either changes.
#pragma once

#include <algorithm>
#include <climits>

#include "boxes/core/graphic.h"

namespace vorn::window_edge {

constexpr int none = INT_MAX;

inline thread_local int room = none;

// The width to offer a child in place of `offered`: the room, if the child can be as narrow as that.
inline int fitting_width(const Graphic* child, int offered) {
    return std::min(offered, std::max(child->graphic_min_width, room));
}

template <class Body>
void with_room(int new_room, const Body& body) {
    with_value(room, new_room, body);
}

// The room as far as a layout to that width depends on it: a room as wide as the width, or wider, changes
// nothing. A box keeps what its last width pass had, so that a width pass lays out again only what the new
// room changes.
inline int room_within(int width) { return room < width ? room : none; }

// What is left of the room `left` further to the right.
inline int room_from(int left) { return room == none ? none : room - left; }

// For a child whose left edge lies `left` to the right of the graphic being laid out.
template <class Body>
void with_room_from(int left, const Body& body) {
    with_room(room_from(left), body);
}

}  // namespace vorn::window_edge
