#include "platform/surface.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/font.h"

namespace platform {
namespace {

constexpr Color red = 0xff0000;
using Picture = std::vector<std::string>;

Picture picture(const Surface& surface) {
    Picture rows;
    Rect bounds = surface.bounds();
    for (int y = bounds.top; y < bounds.bottom; y++) {
        rows.emplace_back();
        for (int x = bounds.left; x < bounds.right; x++) {
            Color color = surface.pixel({x, y});
            rows.back() += color == white ? '.' : color == black ? '#' : color == red ? 'r' : '?';
        }
    }
    return rows;
}

TEST(Surface, FiguresCoverExactlyTheirPixels) {
    static const Color pixels[] = {red, black, black, red};
    static const std::uint32_t mask[] = {0, 0, 1, 0};
    struct {
        const char* name;
        void (*draw)(Surface&);
        Picture expected;
    } cases[] = {
        {"reversed rectangle",
         [](Surface& s) {
             s.fill_rect({4, 3, 1, 1}, black);
         },
         {".....", ".###.", ".###.", ".....", "....."}},
        {"outline",
         [](Surface& s) {
             s.draw_rect({0, 0, 4, 4}, red, {black});
         },
         {"####.", "#rr#.", "#rr#.", "####.", "....."}},
        {"lines without their last pixel",
         [](Surface& s) {
             s.draw_line({4, 0}, {1, 0}, {red});
             s.draw_line({0, 0}, {4, 4}, {black, 0});
         },
         {"#.rrr", ".#...", "..#..", "...#.", "....."}},
        {"ellipse",
         [](Surface& s) {
             s.draw_ellipse({0, 0, 5, 5}, black, {black});
         },
         {".###.", "#####", "#####", "#####", ".###."}},
        {"triangle",
         [](Surface& s) {
             s.fill_triangle({0, 0}, {4, 0}, {0, 4}, black);
         },
         {"#####", "####.", "###..", "##...", "#...."}},
        {"inversion under a clip",
         [](Surface& s) {
             s.fill_rect({0, 0, 2, 5}, black);
             s.set_clip({1, 1, 3, 3});
             s.invert_rect({0, 0, 5, 5});
         },
         {"##...", "#.#..", "#.#..", "##...", "##..."}},
        {"masked bitmap at scale 2",
         [](Surface& s) {
             s.draw_bitmap({-1, 1}, {{2, 2}, pixels, mask}, 2);
         },
         {".....", "r##..", "r##..", ".rr..", ".rr.."}},
        {"extreme coordinates",
         [](Surface& s) {
             s.fill_rect({INT_MIN, INT_MIN, INT_MAX, 1}, red);
             s.draw_line({INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {black});
         },
         {"#rrrr", ".#...", "..#..", "...#.", "....#"}},
    };
    for (const auto& [name, draw, expected] : cases) {
        Surface surface({0, 0, 5, 5});
        draw(surface);
        EXPECT_EQ(picture(surface), expected) << name;
    }
}

void draw_scene(Surface& surface, Color color) {
    static const Color pixels[] = {red, red};
    static const std::uint32_t mask[] = {0, 1};
    surface.set_clip({0, 0, 50, 40});
    surface.draw_line({0, 3}, {59, 38}, {color});
    surface.draw_line({5, 35}, {55, 30}, {color, 5});
    surface.draw_ellipse({30, 2, 58, 20}, color, {color, 3});
    surface.draw_text({2, 18}, "Wavy", color);
    surface.draw_bitmap({15, 20}, {{2, 1}, pixels, mask}, 3);
}

TEST(Surface, ADamagedBoxShowsTheSameAsTheWhole) {
    Surface whole({0, 0, 60, 40});
    Surface part({17, 11, 41, 33});
    draw_scene(whole, black);
    draw_scene(part, black);
    for (int y = 11; y < 33; y++)
        for (int x = 17; x < 41; x++) ASSERT_EQ(part.pixel({x, y}), whole.pixel({x, y})) << x << "," << y;
}

TEST(Surface, TheMaskIsBlackExactlyWhereSomethingWasDrawn) {
    Surface colors({0, 0, 60, 40}, black);
    Surface mask({0, 0, 60, 40}, white);
    colors.mirror_into(&mask);
    draw_scene(colors, white);
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 60; x++)
            ASSERT_EQ(mask.pixel({x, y}), colors.pixel({x, y}) == black ? white : black);
}

TEST(Surface, ReadingPixelsStretchesAndPads) {
    Surface surface({0, 0, 2, 1}, red);
    surface.fill_rect({1, 0, 2, 1}, black);
    std::vector<Color> pixels(6);
    surface.read_pixels({0, 0, 3, 1}, {6, 1}, pixels.data());
    EXPECT_EQ(pixels, (std::vector<Color>{red, red, black, black, red, red}));
}

TEST(Font, FacesAreFoundOrSubstituted) {
    for (const char* face : {"Times New Roman", "arial", "Courier New", "Symbol"})
        EXPECT_FALSE(Font::open(face, false, false, 16)->is_substitute()) << face;
    const Font* unknown = Font::open("No Such Face", true, false, 16);
    EXPECT_TRUE(unknown->is_substitute());
    EXPECT_GT(unknown->width("text"), 0);

    const Font* fixed = Font::open("Courier New", false, false, 20);
    EXPECT_EQ(fixed->width("iW\xe9\x80"), 4 * 12);
    EXPECT_EQ(fixed->ascent(), 17);
    EXPECT_EQ(fixed->descent(), 6);
}

TEST(Font, SymbolsLieAtTheirTraditionalCodes) {
    const Font* symbol = Font::open("symbol", false, false, 1000);
    EXPECT_EQ(symbol->width('a'), 631);   // alpha
    EXPECT_EQ(symbol->width(0xe5), 713);  // summation
}

TEST(Font, DrawingInPiecesAgreesWithMeasuring) {
    const Font* font = Font::open("Times New Roman", false, true, 15);
    Surface whole({0, 0, 120, 20});
    Surface pieces({0, 0, 120, 20});
    whole.set_font(font);
    pieces.set_font(font);
    whole.draw_text({1, 15}, "AVAWAY office", black);
    pieces.draw_text({1, 15}, "AVAWAY ", black);
    pieces.draw_text({1 + font->width("AVAWAY "), 15}, "office", black);
    EXPECT_EQ(picture(whole), picture(pieces));
    EXPECT_NE(picture(whole), picture(Surface(whole.bounds())));
}

TEST(Color, NamesAreLookedUp) {
    EXPECT_EQ(find_named_color("snow"), 0xfffafau);
    EXPECT_EQ(find_named_color("lightgoldenrodyellow"), 0xfafad2u);
    EXPECT_EQ(find_named_color("grey100"), white);
    EXPECT_EQ(find_named_color("nocolour"), std::nullopt);
}

}  // namespace
}  // namespace platform
