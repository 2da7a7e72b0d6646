// Every text that this layer takes or gives is 8-bit Windows-1252, except paths, which are the file system's
// own bytes. The desktop speaks UTF-8, so texts are converted on their way out and in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

char32_t to_code_point(unsigned char character);
std::optional<unsigned char> from_code_point(char32_t code_point);

std::string to_utf8(std::string_view text);

// A character outside the code page becomes "?"; a byte that is not part of valid UTF-8 is kept.
std::string from_utf8(std::string_view utf8);

// For names whose case does not matter; changes A to Z only.
std::string to_lower_case(std::string_view text);

}  // namespace platform
