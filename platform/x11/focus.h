// The keyboard focus.
//
// The server's focus only ever rests on a standard window, put there by the window manager or, when there is
// none, by us. A pop-up that is raised or clicked borrows it without the server knowing: the window manager
// would otherwise show the whole program as inactive for the sake of a menu.
#pragma once

#include "platform/x11/native_window.h"

namespace platform {

// Where key events go; null when no window of ours has the focus.
NativeWindow* focused_window();

void take_focus(NativeWindow& top_level);
void focus_on_click(NativeWindow& top_level);
void focus_newly_mapped(NativeWindow& window);

// For a window that has been hidden or destroyed.
void give_up_focus(NativeWindow& window);

void handle_focus_event(NativeWindow& window, const XFocusChangeEvent& event);

}  // namespace platform
