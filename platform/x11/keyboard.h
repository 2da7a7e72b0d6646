// Key events: from X's key codes to virtual-key numbers and characters.
#pragma once

#include "platform/x11/native_window.h"

namespace platform {

void handle_key_event(NativeWindow& addressed, const XKeyEvent& event);

int virtual_key(const XKeyEvent& event);

}  // namespace platform
