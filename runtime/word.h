// The machine word, and how C++ scalars and references travel in one.
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace vorn {

using Word = std::uint32_t;
static_assert(sizeof(void*) == sizeof(Word), "Vorn is a 32-bit system");

// Sizes and offsets of fields, types and instances are counted in bits.
constexpr int word_bits = 32;
constexpr int word_bytes = 4;

constexpr int align_to_word(int bits) { return (bits + word_bits - 1) & -word_bits; }

template <class T>
Word to_word(T value) {
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return static_cast<Word>(value);
    else
        return std::bit_cast<Word>(value);
}

template <class T>
T from_word(Word word) {
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return static_cast<T>(word);
    else
        return std::bit_cast<T>(word);
}

// A string literal as a template argument.
template <std::size_t size>
struct Name {
    char characters[size]{};

    constexpr Name(const char (&literal)[size]) {
        for (std::size_t i = 0; i < size; ++i) characters[i] = literal[i];
    }
    constexpr std::string_view view() const { return {characters, size - 1}; }
};

}  // namespace vorn
