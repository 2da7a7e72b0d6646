#include "platform/encoding.h"

#include <bit>

namespace platform {
namespace {

// The code page differs from Latin-1 only in these 32 places, from 0x80 on.
constexpr char16_t upper_block[32] = {
    0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008d, 0x017d, 0x008f, 0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178,
};

struct Sequence {
    char32_t code_point;
    std::size_t length;
};

std::optional<Sequence> leading_multibyte_sequence(std::string_view utf8) {
    unsigned char lead = utf8[0];
    std::size_t length = std::countl_one(lead);
    if (length < 2 || length > 4 || length > utf8.size()) return std::nullopt;
    char32_t code_point = lead & (0x7f >> length);
    for (unsigned char next : utf8.substr(1, length - 1)) {
        if ((next & 0xc0) != 0x80) return std::nullopt;
        code_point = code_point << 6 | (next & 0x3f);
    }
    if (code_point < 0x80) return std::nullopt;
    return Sequence{code_point, length};
}

}  // namespace

char32_t to_code_point(unsigned char character) {
    return character >= 0x80 && character < 0xa0 ? upper_block[character - 0x80] : character;
}

std::optional<unsigned char> from_code_point(char32_t code_point) {
    if (code_point < 0x80 || (code_point >= 0xa0 && code_point <= 0xff)) return code_point;
    for (int i = 0; i < 32; i++)
        if (upper_block[i] == code_point) return 0x80 + i;
    return std::nullopt;
}

std::string to_utf8(std::string_view text) {
    std::string utf8;
    utf8.reserve(text.size());
    for (unsigned char character : text) {
        char32_t code_point = to_code_point(character);
        if (code_point < 0x80) {
            utf8 += char(code_point);
            continue;
        }
        if (code_point < 0x800) {
            utf8 += char(0xc0 | code_point >> 6);
        } else {
            utf8 += char(0xe0 | code_point >> 12);
            utf8 += char(0x80 | (code_point >> 6 & 0x3f));
        }
        utf8 += char(0x80 | (code_point & 0x3f));
    }
    return utf8;
}

std::string from_utf8(std::string_view utf8) {
    std::string text;
    text.reserve(utf8.size());
    while (!utf8.empty()) {
        auto sequence = leading_multibyte_sequence(utf8);
        text += sequence ? from_code_point(sequence->code_point).value_or('?') : utf8[0];
        utf8.remove_prefix(sequence ? sequence->length : 1);
    }
    return text;
}

std::string to_lower_case(std::string_view text) {
    std::string lower(text);
    for (char& character : lower)
        if (character >= 'A' && character <= 'Z') character += 'a' - 'A';
    return lower;
}

}  // namespace platform
