#include "kernel/text.h"

#include <gtest/gtest.h>

#include "kernel/format.h"
#include "kernel/hash_table.h"
#include "tests/support/errors.h"

namespace vorn {
namespace {

TEST(Texts, MatchKeepsToItsRange) {
    const struct {
        const char *pattern, *text;
        int start, length, found;
    } cases[] = {{"ab", "xab", 0, -1, 1},  {"ab", "xab", 1, 2, 1}, {"ab", "xab", 1, 1, -1},
                 {"q", "xab", 1, -1, -1},  {"", "", 0, -1, -1},    {"", "abc", 2, -1, 2},
                 {"aab", "aaab", 0, -1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(match(make_text(c.pattern), make_text(c.text), "start"_key = c.start, "len"_key = c.length),
                  c.found)
            << c.pattern << " in " << c.text;
    EXPECT_EQ(error_of([] { match("q"_text, "ab"_text, "len"_key = 3); }),
              "Runtime Error: Array index out of bounds in match");
}

TEST(Texts, ComparisonIsByUnsignedBytesThenByLength) {
    EXPECT_EQ(text_compare("ab"_text, "abcd"_text), -1);
    EXPECT_EQ(text_compare("ab"_text, "ab"_text), 0);
    EXPECT_EQ(text_compare("\xE9"_text, "abc"_text), 1);
}

TEST(Texts, CopiesAreChecked) {
    Text* text = text_append("abc"_text, subtext("xdefx"_text, 1, 3));
    text_replace(text, "123"_text, 2, "d-offset"_key = 4, "s-offset"_key = 1);
    EXPECT_EQ(text->view(), "abcd23");
    EXPECT_EQ(error_of([&] { text_replace(text, text, -1); }), "Error: Bad count to text-replace -1");
    for (int count : {-1, 7})
        EXPECT_EQ(error_of([&] { subtext(text, 0, count); }), "Runtime Error: out of bounds in move-text");
}

TEST(Format, Directives) {
    EXPECT_EQ(format_text("~~~D ~x ~o ~b~%", 4.9f, 255, 8, -5, "ignored")->view(), "~4 FF 10 -101\n");
    EXPECT_EQ(format_text("~a ~p ~s ~W", "t", 1.5f, "t", 'c')->view(), "t 1.50000 \"t\" #\\c");
    EXPECT_EQ(error_of([] { format_text("~q", 1); }), "Error: Bad format control q");
    EXPECT_EQ(error_of([] { format_text("one ~"); }), "Error: format's control \"one ~\" ends in a lone ~");
    EXPECT_EQ(error_of([] { format_text("~a and ~a", 1); }),
              "Error: format's control \"~a and ~a\" asks for 2 arguments, and 1 is given");
}

TEST(Format, WriteGivesWhatTheReaderTakes) {
    const std::pair<Any, const char*> cases[] = {
        {"\\\"\a\n\xE9", R"("\\\"\007\012\351")"},
        {list_of("f"_sym, "t", list_of("quote"_sym, "x"_sym)), "{f \"t\" 'x}"},
        {list_of(infix_equal(), list_of(infix_colon(), "x"_sym, "int"_sym), list_of(infix_dot(), "a"_sym, 1)),
         "x:int=a.1"},
        {list_of("quote"_sym), "{quote}"},
        {list_of(infix_dot(), 1), "{:SLOT 1}"}};
    for (const auto& [value, written] : cases) EXPECT_EQ(format_text("~w", value)->view(), written);
    EXPECT_EQ(error_of([] { format_text("~w", make<HashTable>()); }),
              "Error: write method not found in class HashTable");
}

}  // namespace
}  // namespace vorn
