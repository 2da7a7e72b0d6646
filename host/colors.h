// The language's host colours have red in the low byte; the platform's have it in the third.
#pragma once

#include "platform/color.h"

namespace vorn {

constexpr platform::Color host_swap_rgb(std::uint32_t color) {
    return (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
}

}  // namespace vorn
