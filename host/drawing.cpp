#include "host/colors.h"
#include "host/fonts.h"
#include "host/host_window.h"
#include "host/primitives.h"

namespace vorn {

using platform::Color;
using platform::Pen;
using platform::Surface;

// The figure is given the surface and the window's current colour.
static void draw(RootFrame* frame, const auto& figure) {
    CHostWindow* record = CHostWindow::of(frame);
    if (record && record->surface()) figure(*record->surface(), record->color);
}

void HSetColor(RootFrame* frame, int color) {
    draw(frame, [=](Surface&, Color& current) { current = host_swap_rgb(color); });
}

void HSetFont(RootFrame* frame, int font) {
    if (Surface* surface = surface_of(frame); surface && font_of(font)) surface->set_font(font_of(font));
}

void HSetClipping(RootFrame* frame, int left, int top, int right, int bottom) {
    if (Surface* surface = surface_of(frame)) surface->set_clip({left, top, right, bottom});
}

void HFillRect(RootFrame* frame, int left, int top, int right, int bottom) {
    draw(frame, [=](Surface& surface, Color color) { surface.fill_rect({left, top, right, bottom}, color); });
}

void HInvertRect(RootFrame* frame, int left, int top, int right, int bottom) {
    if (Surface* surface = surface_of(frame)) surface->invert_rect({left, top, right, bottom});
}

static Pen outline(int fill, int pen, int width) { return {host_swap_rgb(width > 0 ? pen : fill), width}; }

void HDrawRect(RootFrame* frame, int left, int top, int right, int bottom, int fill, int pen, int width) {
    if (Surface* surface = surface_of(frame))
        surface->draw_rect({left, top, right, bottom}, host_swap_rgb(fill), outline(fill, pen, width));
}

void HDrawEllipse(RootFrame* frame, int left, int top, int right, int bottom, int fill, int pen, int width) {
    if (Surface* surface = surface_of(frame))
        surface->draw_ellipse({left, top, right, bottom}, host_swap_rgb(fill), outline(fill, pen, width));
}

// Nothing ever changes a surface's own brush.
constexpr Color surface_brush = platform::white;

void HOldDrawRect(RootFrame* frame, int left, int top, int right, int bottom) {
    draw(frame, [=](Surface& surface, Color color) {
        surface.draw_rect({left, top, right, bottom}, surface_brush, {color});
    });
}

void HDrawArc(RootFrame* frame, int left, int top, int right, int bottom, int, int) {
    draw(frame, [=](Surface& surface, Color color) {
        surface.draw_ellipse({left, top, right, bottom}, surface_brush, {color});
    });
}

void HFillArc(RootFrame* frame, int left, int top, int right, int bottom, int, int) {
    draw(frame, [=](Surface& surface, Color color) {
        surface.draw_ellipse({left, top, right, bottom}, color, {color});
    });
}

void HFillTriangle(RootFrame* frame, int x1, int y1, int x2, int y2, int x3, int y3) {
    draw(frame, [=](Surface& surface, Color color) {
        surface.fill_triangle({x1, y1}, {x2, y2}, {x3, y3}, color);
    });
}

void HDrawLine(RootFrame* frame, int x1, int y1, int x2, int y2, int width) {
    draw(frame, [=](Surface& surface, Color color) {
        surface.draw_line({x1, y1}, {x2, y2}, {color, width});
    });
}

void HDrawText(RootFrame* frame, int x, int y, Text* text, int start, int count) {
    draw(frame, [=](Surface& surface, Color color) {
        if (!is_slice_of(start, count, text->length)) error("out of bounds in `HDrawText ()'");
        surface.draw_text({x, y}, text->view(start, count), color);
    });
}

void HDrawChar(RootFrame* frame, int x, int y, char character) {
    draw(frame, [=](Surface& surface, Color color) { surface.draw_text({x, y}, {&character, 1}, color); });
}

void HXorScreenLine(RootFrame* frame, int x1, int y1, int x2, int y2) {
    if (CHostWindow* record = CHostWindow::of(frame)) record->window.xor_line({x1, y1}, {x2, y2});
}

void HXorScreenRect(RootFrame* frame, int left, int top, int right, int bottom) {
    if (CHostWindow* record = CHostWindow::of(frame)) record->window.xor_rect({left, top, right, bottom});
}

void HXorSetClipping(RootFrame* frame, int left, int top, int right, int bottom, int hole_left, int hole_top,
                     int hole_right, int hole_bottom) {
    CHostWindow* record = CHostWindow::of(frame);
    if (!record) return;
    std::optional<platform::Rect> within;
    if (left >= 0 || top >= 0 || right >= 0 || bottom >= 0) within = {left, top, right, bottom};
    record->window.set_xor_clip(within, {hole_left, hole_top, hole_right, hole_bottom});
}

void declare_drawing() {
    define<HInvertRect>("HInvertRect");
    define<HFillRect>("HFillRect");
    define<HDrawRect>("HDrawRect");
    define<HOldDrawRect>("HOldDrawRect");
    define<HFillTriangle>("HFillTriangle");
    define<HDrawArc>("HDrawArc");
    define<HFillArc>("HFillArc");
    define<HDrawEllipse>("HDrawEllipse");
    define<HDrawLine>("HDrawLine");
    define<HDrawText>("HDrawText");
    define<HDrawChar>("HDrawChar");
    define<HSetFont>("HSetFont");
    define<HSetColor>("HSetColor");
    define<HSetClipping>("HSetClipping");
    define<HXorSetClipping>("HXorSetClipping");
    define<HXorScreenLine>("HXorScreenLine");
    define<HXorScreenRect>("HXorScreenRect");
}

}  // namespace vorn
