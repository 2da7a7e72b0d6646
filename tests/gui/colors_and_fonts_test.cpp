#include "gui/graphic_context.h"
#include "host/primitives.h"
#include "tests/support/collected_test.h"
#include "tests/support/errors.h"

namespace vorn {
namespace {

using ColorsAndFonts = CollectedTest;

TEST_F(ColorsAndFonts, ColorsParse) {
    const std::pair<const char*, int> cases[] = {{"#ff8000", 0x0080FF},
                                                 {"#fff", 0x0F0F0F},
                                                 {"#abc123456", 0x4512AB},
                                                 {"#fffe00000000", 0x0000FF},
                                                 {"#fff0000", 0},
                                                 {"#", 0},
                                                 {"Light Goldenrod Yellow", 0xD2FAFA},
                                                 {"no such colour", 0}};
    for (const auto& [text, pixel] : cases) EXPECT_EQ(HParseColor(make_text(text))->pixel, pixel) << text;
    EXPECT_EQ(any_to_color("red"_sym), FAllocColor(0xFF00, 0, 0));
    EXPECT_EQ(error_of([] { any_to_color(3); }), "Error: Bad color value 3");
}

TEST_F(ColorsAndFonts, APermanentColorGetsPermanentCompanions) {
    auto* grey = make_in<FColor>(permanent_area, 100, 100, 100);
    grey->Alloc3DColors();
    EXPECT_EQ(grey->lt3D->r, 140);
    EXPECT_EQ(grey->dk3D->r, 60);
    EXPECT_TRUE(area_contains_pointer(permanent_area, to_word(grey->lt3D)));
}

TEST_F(ColorsAndFonts, FontsAreCachedAndMeasuredInLayoutUnits) {
    FFont* font = FCreateFont("serif"_text, "bold"_key = true, "pointsize"_key = 12);
    EXPECT_EQ(font->fname->view(), "serif-bold-12");
    EXPECT_EQ(font, FCreateFont("serif"_text, "pointsize"_key = 12, "bold"_key = true));
    const int width = TextWidth(font, "a word"_text, 2, 4);
    EXPECT_GT(width, 20);
    EXPECT_EQ(make<GraphicContext>(nullptr, "scale-factor"_key = 2)->text_width(font, "word"_text, 0, 4),
              (width + 1) / 2);
    for (const auto& [start, count] : {std::pair{-1, 2}, {2, -1}, {1, 0x7FFFFFFF}})
        EXPECT_EQ(error_of([&] { TextWidth(font, "word"_text, start, count); }),
                  "Runtime Error: out of bounds in `HTextWidth ()'");
    FFreeFonts(font);
    EXPECT_EQ(HFontAscent(font->hfont), 0);
}

}  // namespace
}  // namespace vorn
