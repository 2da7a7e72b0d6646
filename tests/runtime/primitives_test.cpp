#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "runtime/float_math.h"
#include "runtime/slot_value.h"
#include "runtime/text_primitives.h"
#include "tests/support/errors.h"

namespace vorn {
namespace {

TEST(TextPrimitives, MoveTextCopiesOverlapsAndRefusesBadSlices) {
    Text* text = make_text("abcdef");
    move_text(text, 0, text, 2, 4);
    move_text(text, 6, text, 6, 0);
    EXPECT_EQ(text->view(), "ababcd");

    const int bad[][3] = {{0, 0, -1}, {-1, 0, 1}, {0, -1, 1}, {3, 0, 4}, {0, 3, 4}, {1, 1, INT_MAX}};
    for (const int* slice : bad)
        EXPECT_EQ(error_of([&] { move_text(text, slice[0], text, slice[1], slice[2]); }),
                  "Runtime Error: out of bounds in move-text");
    EXPECT_EQ(text->view(), "ababcd");
}

TEST(TextPrimitives, CompareTextLooksAtAPrefix) {
    EXPECT_TRUE(compare_text("ab"_text, "abc"_text, 2));
    EXPECT_FALSE(compare_text("ab"_text, "abc"_text, 3));
    EXPECT_FALSE(compare_text("ab"_text, "acb"_text, 2));
    EXPECT_EQ(error_of([] { compare_text("ab"_text, "a"_text, 2); }),
              "Runtime Error: out of bounds in compare-text");
}

TEST(TextPrimitives, FloatsAreReadAndSpelledInDecimal) {
    const std::pair<std::string, float> read[] = {
        {"  -1.5e2xyz", -150}, {"+.25", .25}, {"1e", 1},          {"abc", 0},
        {"0x10", 0},           {"inf", 0},    {"1e99", INFINITY}, {std::string(400, '0') + "7", 7}};
    for (const auto& [characters, number] : read) EXPECT_EQ(parse_float(characters), number) << characters;
    EXPECT_EQ(text_to_float("x12345"_text, 1, 2), 12);

    const std::pair<float, const char*> spelled[] = {
        {1, "1.00000"}, {0.0001f, "0.000100000"}, {-1.5e10f, "-1.50000e+10"}};
    FloatDigits room;
    for (const auto& [number, characters] : spelled) EXPECT_EQ(spell_float(number, room), characters);
}

TEST(FloatMath, NotANumberIsUnorderedAndUnequalToEverything) {
    const std::pair<DoubleHelper, const char*> answers[] = {
        // for 1, 2, 3 and NaN against 2
        {DoubleHelper::greater, "0010"}, {DoubleHelper::greater_or_equal, "0110"},
        {DoubleHelper::less, "1000"},    {DoubleHelper::less_or_equal, "1100"},
        {DoubleHelper::equal, "0100"},   {DoubleHelper::not_equal, "1011"}};
    for (const auto& [helper, expected] : answers) {
        const auto compare = from_word<int (*)(double, double)>(double_helper_address(helper));
        std::string found;
        for (double number : {1.0, 2.0, 3.0, double{NAN}}) found += std::to_string(compare(number, 2));
        EXPECT_EQ(found, expected);
    }
    EXPECT_FALSE(float_equal(NAN, NAN) || float_less(NAN, 2) || float_less_or_equal(2, NAN));
}

TEST(SlotValues, NarrowFieldsAreExtendedByTheirTypeAndSpareTheirNeighbours) {
    Word words[] = {0xFFFFFFFF, 0};
    const Word base = to_word(&words[1]);
    EXPECT_EQ(get_slot_value(type_of<std::int8_t>(), -8, base), Any(std::int8_t{-1}));
    EXPECT_EQ(get_slot_value(type_of<char>(), -8, base), Any('\xFF'));
    EXPECT_EQ(get_slot_value(type_of<std::int16_t>(), -16, base), Any(std::int16_t{-1}));

    set_slot_value(type_of<bool>(), -1, base, 2);
    set_slot_value(type_of<bool>(), 5, base, 3);
    set_slot_value(type_of<char>(), -24, base, 0x1234);
    EXPECT_EQ(set_slot_value(type_of<std::int16_t>(), 16, base, 7.9f), Any(std::int16_t{7}));
    EXPECT_EQ(words[0], 0x7FFF34FFu);
    EXPECT_EQ(words[1], 0x00070020u);
}

TEST(SlotValues, WhatCannotBeStoredChangesNothing) {
    Word words[] = {1, 2, 3};
    Type* inline_array = type_of<StaticArray<int, 2>>();
    const Any array = get_slot_value(inline_array, 32, to_word(&words[0]));
    EXPECT_EQ(array.value, to_word(&words[1]));
    EXPECT_EQ(error_of([&] { set_slot_value(inline_array, 0, to_word(&words[0]), array); }),
              "Runtime Error: Can't store into static array type");
    EXPECT_EQ(error_of([&] { set_slot_value(type_of<int>(), 0, to_word(&words[0]), "x"); }),
              "Error: Bad cast from text to int: \"x\"");
    EXPECT_EQ(words[0], 1u);
}

}  // namespace
}  // namespace vorn
