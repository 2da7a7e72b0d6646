#include "host/colors.h"

#include <algorithm>
#include <string>

#include "host/primitives.h"
#include "platform/encoding.h"

namespace vorn {

int HAllocColor(int r, int g, int b) { return (r >> 8 & 0xFF) | (g & 0xFF00) | (b << 8 & 0xFF0000); }

static int hex_digit(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    const int letter = (digit | 0x20) - 'a';
    return letter >= 0 && letter < 6 ? 10 + letter : 0;
}

// One to four digits to a component, of which the first two count. A single digit is not scaled up.
static platform::Color parse_hex_color(std::string_view digits) {
    const std::size_t width = digits.size() / 3;
    if (digits.size() % 3 != 0 || width > 4) return platform::black;
    platform::Color color = 0;
    for (std::size_t start = 0; start < digits.size(); start += width) {
        int component = 0;
        for (char digit : digits.substr(start, std::min<std::size_t>(width, 2)))
            component = component << 4 | hex_digit(digit);
        color = color << 8 | component;
    }
    return color;
}

static platform::Color parse_color_name(std::string_view text) {
    std::string name = platform::to_lower_case(text);
    std::erase_if(name, [](char character) { return character <= ' ' || character > 127; });
    return platform::find_named_color(name).value_or(platform::black);
}

int HAllocNamedColor(Text* name) {
    const std::string_view text = name->view();
    return static_cast<int>(
        host_swap_rgb(text.starts_with('#') ? parse_hex_color(text.substr(1)) : parse_color_name(text)));
}

void declare_host_colors() {
    define_constant("HColor", type_of<int>());
    define<HAllocColor>("HAllocColor");
    define<HAllocNamedColor>("HAllocNamedColor");
}

}  // namespace vorn
