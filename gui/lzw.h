// The two things that make GIF's image data what it is: variable-width LZW codes, and interlaced rows.
#pragma once

#include <cstdint>
#include <span>

namespace vorn {

// Knows the string table; where the codes come from is the caller's business.
class LzwDecoder {
public:
    static constexpr bool accepts(int minimum_code_size) {
        return minimum_code_size >= 1 && minimum_code_size < max_width;
    }

    explicit LzwDecoder(int minimum_code_size) : root_width(minimum_code_size) { clear(); }

    int code_width() const { return width; }
    bool has_ended() const { return ended; }  // by the end code, or by one that is not defined

    // The colour indices that a code stands for; they are good until the next call.
    std::span<const std::uint8_t> decode(int code);

private:
    static constexpr int max_width = 12;
    static constexpr int max_codes = 1 << max_width;
    static constexpr int none = -1;

    int clear_code() const { return 1 << root_width; }
    void clear();
    void add_string(std::uint8_t last_index);

    int root_width;
    int width = 0;
    int next_free = 0;
    int previous = none;
    bool ended = false;
    std::uint8_t previous_first = 0;
    std::uint16_t prefix[max_codes];
    std::uint8_t suffix[max_codes];
    std::uint8_t spelled[max_codes + 1];
};

// Where the nth row of an interlaced image's data belongs.
int interlaced_row(int nth, int height);

}  // namespace vorn
