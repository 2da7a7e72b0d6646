// The bodies of View's methods for input, which view.cpp registers.
#pragma once

#include "boxes/core/view.h"

namespace vorn::view_events {

void on_button_down(View* self, PointerEvent* event);
void on_double_click(View* self, PointerEvent* event);
void on_button_up(View* self, PointerEvent* event);
void on_pointer_motion(View* self, PointerEvent* event);
void on_enter(View* self, WindowEvent* event);
void on_leave(View* self, WindowEvent* event);
void grab_pointer(View* self, Graphic* graphic, GrabFilter* filter);
void deliver_enter_leave(View* self, Graphic* hit);

void on_key_down(View* self, KeyEvent* event);
void on_key_up(View* self, KeyEvent* event);
void on_raw_key_down(View* self, KeyEvent* event);
void on_raw_key_up(View* self, KeyEvent* event);
void on_focus_gained(View* self, WindowEvent* event);
void on_focus_lost(View* self, WindowEvent* event);
Any give_key_focus(View* self, Graphic* graphic);
void take_key_focus(View* self);

void on_drag_enter(View* self, DragEvent* event);
void on_drag_leave(View* self);
void on_drag_over(View* self, DragEvent* event);
void on_drop(View* self, DragEvent* event);

}  // namespace vorn::view_events
