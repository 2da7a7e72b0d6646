// Colours, and the table of their standard names.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

using Color = std::uint32_t;  // 0xRRGGBB

constexpr Color black = 0x000000;
constexpr Color white = 0xffffff;

// The table's names are in lower case and have no blanks: "lightgoldenrodyellow".
std::optional<Color> find_named_color(std::string_view name);

}  // namespace platform
