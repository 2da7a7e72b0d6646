#include "gui/lzw.h"

#include <iterator>

namespace vorn {

void LzwDecoder::clear() {
    width = root_width + 1;
    next_free = clear_code() + 2;
    previous = none;
}

// An encoder may go on with a full table for as long as it likes before it clears it.
void LzwDecoder::add_string(std::uint8_t last_index) {
    if (next_free == max_codes) return;
    prefix[next_free] = static_cast<std::uint16_t>(previous);
    suffix[next_free] = last_index;
    if (++next_free >= 1 << width && width < max_width) ++width;
}

std::span<const std::uint8_t> LzwDecoder::decode(int code) {
    const bool is_being_defined = code == next_free && previous != none;
    if (code == clear_code()) {
        clear();
        return {};
    }
    if (code == clear_code() + 1 || (code >= next_free && !is_being_defined)) {
        ended = true;
        return {};
    }

    // A string is a chain from its last index back to its first.
    std::uint8_t* first = std::end(spelled);
    if (is_being_defined) *--first = previous_first;
    int link = is_being_defined ? previous : code;
    for (; link > clear_code(); link = prefix[link]) *--first = suffix[link];
    *--first = static_cast<std::uint8_t>(link);

    if (previous != none) add_string(*first);
    previous = code;
    previous_first = *first;
    return {first, std::end(spelled)};
}

int interlaced_row(int nth, int height) {
    constexpr struct { int first, step; } passes[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    for (const auto [first, step] : passes) {
        const int rows = (height - first + step - 1) / step;
        if (nth < rows) return first + nth * step;
        nth -= rows;
    }
    return height;
}

}  // namespace vorn
