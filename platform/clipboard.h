// Plain text on the desktop's clipboard. Opens the display.
//
// X keeps no clipboard contents: the program that copied last hands them out on request, which we do inside
// next_event. Asking another program blocks, but for a few seconds at most, and oversized answers are
// refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

void set_clipboard_text(std::string_view text);
bool clipboard_has_text();
std::optional<std::string> clipboard_text();

}  // namespace platform
