#include "gui/bevels.h"

#include <cmath>

namespace vorn {

namespace {

struct Point {
    int x;
    int y;
};

// The outermost pixels of a rectangle.
struct Ring {
    int left, top, right, bottom;

    Ring inset(int amount) const { return {left + amount, top + amount, right - amount, bottom - amount}; }

    void draw_upper_left(GraphicContext* gc) const {
        gc->draw_line(left, bottom, left, top, nullptr, 1);
        gc->draw_line(left, top, right, top, nullptr, 1);
    }

    void draw_lower_right(GraphicContext* gc) const {
        gc->draw_line(right, top, right, bottom, nullptr, 1);
        gc->draw_line(right, bottom, left, bottom, nullptr, 1);
    }
};

}  // namespace

void draw_bevel_rect(GraphicContext* gc, int left, int top, int right, int bottom, Symbol* style, int width,
                     FColor* color) {
    if (style == "black"_sym) color = FAllocColor(0, 0, 0);
    if (!color) return;

    FColor* upper = color;
    FColor* lower = color;
    if (style != "black"_sym && style != "flat"_sym) {
        color->Alloc3DColors();
        const bool rises = style == "raised"_sym || style == "ridge"_sym;
        upper = rises ? color->lt3D : color->dk3D;
        lower = rises ? color->dk3D : color->lt3D;
    }

    // A ridge or a groove turns over half-way through its band.
    const int last_outer_ring = style == "ridge"_sym || style == "groove"_sym ? width / 2 - 1 : width;
    const Ring outermost{left, top, right - 1, bottom - 1};
    const auto draw_half = [&](auto half, FColor* outer, FColor* inner) {
        gc->set_color(outer);
        for (int i = 0; i < width; ++i) {
            (outermost.inset(i).*half)(gc);
            if (i == last_outer_ring) gc->set_color(inner);
        }
    };
    draw_half(&Ring::draw_upper_left, upper, lower);
    draw_half(&Ring::draw_lower_right, lower, upper);
}

static float bearing(int x1, int y1, int x2, int y2) {
    return static_cast<float>(std::atan2(x2 - x1, y2 - y1));
}

static float towards_x(int x1, int y1, int x2, int y2, int distance) {
    return static_cast<float>(distance) * static_cast<float>(std::sin(double{bearing(x1, y1, x2, y2)}));
}

static float towards_y(int x1, int y1, int x2, int y2, int distance) {
    return static_cast<float>(distance) * static_cast<float>(std::cos(double{bearing(x1, y1, x2, y2)}));
}

static int displace(int coordinate, float first, float second = 0) {
    return float_to_int(to_word(static_cast<float>(coordinate) + first + second));
}

// The middle point of a corner, moved along both of its edges.
static int inset_x(int x1, int y1, int x2, int y2, int x3, int y3, int distance) {
    return displace(x2, towards_x(x2, y2, x1, y1, distance), towards_x(x2, y2, x3, y3, distance));
}

static int inset_y(int x1, int y1, int x2, int y2, int x3, int y3, int distance) {
    return displace(y2, towards_y(x2, y2, x1, y1, distance), towards_y(x2, y2, x3, y3, distance));
}

void draw_bevel_triangle(GraphicContext* gc, int x1, int y1, int x2, int y2, int x3, int y3, int width,
                         int swap, Any first_color, Any second_color, Any face_color) {
    const auto along = [=](Point from, Point to) -> Point {
        return {displace(from.x, towards_x(from.x, from.y, to.x, to.y, width)),
                displace(from.y, towards_y(from.x, from.y, to.x, to.y, width))};
    };
    const auto inset = [=](Point a, Point corner, Point b) -> Point {
        return {inset_x(a.x, a.y, corner.x, corner.y, b.x, b.y, width),
                inset_y(a.x, a.y, corner.x, corner.y, b.x, b.y, width)};
    };
    const auto fill = [=](Point a, Point b, Point c, Any color) {
        gc->fill_triangle(a.x, a.y, b.x, b.y, c.x, c.y, color);
    };

    if (swap) std::swap(first_color, second_color);
    const Point p1{x1, y1}, p2{x2, y2}, p3{x3, y3};
    const Point after_p1 = along(p1, p2), after_p3 = along(p3, p1);
    const Point inner1 = inset(p3, p1, p2), inner2 = inset(p1, p2, p3), inner3 = inset(p2, p3, p1);
    fill(after_p1, inner1, p2, first_color);
    fill(inner1, inner2, p2, first_color);
    fill(p3, after_p3, p2, first_color);
    fill(p3, inner2, p2, first_color);
    fill(after_p3, p1, inner3, second_color);
    fill(p1, after_p1, inner3, second_color);
    fill(inner1, inner2, inner3, face_color);
}

void declare_bevels() {
    define<towards_x>("towards-x");
    define<towards_y>("towards-y");
    define<inset_x>("inset-x");
    define<inset_y>("inset-y");
}

}  // namespace vorn
