// Something to draw on: an image in memory or the pages of a print job. Needs no display.
//
// A surface remembers only its clip rectangle and its font; colours come with each figure. Shapes are not
// antialiased. Rectangles and ellipses leave out their right and bottom edge, thin lines their last pixel.
// Any coordinates are safe to pass.
//
// A repaint makes a surface that covers just the damaged box, draws on it in window coordinates and hands it
// to Window::present. An image capture makes two, and has the first mirror its figures into the second.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/color.h"
#include "platform/geometry.h"

struct _cairo_surface;

namespace platform {

class Font;

// Borrowed pixels, row by row from the top, width * height words in each array.
struct Bitmap {
    Size size;
    const Color* pixels = nullptr;
    const std::uint32_t* mask = nullptr;  // a pixel is drawn where its word is 0; null draws them all
};

struct Pen {
    Color color = black;
    int width = 1;  // below 1 counts as 1
};

class Surface {
public:
    // An image of the part `bounds` of the plane, filled with `background`.
    explicit Surface(Rect bounds, Color background = white);
    ~Surface();

    Rect bounds() const;

    // From now on every figure is also drawn on `mask` in black, under the same clip. Inversions are not.
    // Text loses its soft edges, which a mask cannot express.
    void mirror_into(Surface* mask);

    void set_clip(Rect clip);
    void set_font(const Font* font);

    void fill_rect(Rect rect, Color color);
    void draw_rect(Rect rect, Color fill, Pen outline);
    void draw_ellipse(Rect rect, Color fill, Pen outline);
    void fill_triangle(Point a, Point b, Point c, Color color);  // edges and corners included
    void draw_line(Point from, Point to, Pen pen);
    void invert_rect(Rect rect);
    void draw_text(Point baseline_start, std::string_view text, Color color);
    void draw_bitmap(Point origin, const Bitmap& bitmap, int scale = 1);

    // Stretches `source` to `size` by dropping or repeating pixels and writes width * height words to `out`.
    // Whatever lies outside the image reads as the background.
    void read_pixels(Rect source, Size size, Color* out) const;

    Color pixel(Point point) const;

    // The rows of an image, top first and without gaps; the high byte of each word is undefined. Null on
    // paper.
    const std::uint32_t* words() const;

private:
    friend class PrintJob;

    // Paper: takes over `pages`. `bounds` is the sheet, seen from the origin of drawing.
    Surface(_cairo_surface* pages, Rect bounds, double points_per_unit);

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
