// The caption and sizing border of a framed child. No window manager looks inside another program's window,
// so we draw the frame ourselves and let the pointer move, size and close the window by it.
#pragma once

#include "platform/x11/native_window.h"

namespace platform {

constexpr Insets child_frame_insets{.left = 4, .top = 24, .right = 4, .bottom = 4};

void paint_child_frame(const NativeWindow& window);
void handle_child_frame_pointer(NativeWindow& window, const XEvent& event);

}  // namespace platform
