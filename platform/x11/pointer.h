// Pointer events, the capture and cursors.
//
// X sends everything to the window of a press until all buttons are up again. We want that for the left
// button only, and only until a window is made, so we end X's grab ourselves in the other cases.
#pragma once

#include "platform/x11/native_window.h"

namespace platform {

void handle_pointer_event(NativeWindow& window, const XEvent& event);

// Reports the windows that the pointer has left, unless it is captured. Returns whether there were any.
bool post_pointer_departures();

void release_capture();

InputState input_state(unsigned x_state);
InputState current_input_state();

// An event of this kind for a pointer at this place on the screen.
Event pointer_event(Event::Kind kind, const NativeWindow& window, Point screen_position, InputState state);

// The time of the latest input, for events that have none of their own.
std::uint32_t& last_input_time();

// One of the XC_ shapes.
Cursor standard_cursor(unsigned shape);

}  // namespace platform
