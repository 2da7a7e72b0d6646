#include "boxes/core/printer_graphic_context.h"

#include "host/primitives.h"

namespace vorn {

using Printer = PrinterGraphicContext;

static void init(Printer* self, RootFrame* root, float units_per_pixel) {
    self->GraphicContext::init(root, "scale-factor"_key = units_per_pixel);
}

static int scale(Printer* self, int pixels) {
    return round_to_int(static_cast<float>(pixels) * self->scale_factor);
}

static void set_x(Printer* self, int x) { self->x = self->scale(x); }
static void set_y(Printer* self, int y) { self->y = self->scale(y); }

// The host shifts figures by the margin, but not clip rectangles.
static void set_clip_rect_global(Printer* self, FRect* clip) {
    FRect* r = self->r;
    r->assign(self->scale(clip->left), self->scale(clip->top), self->scale(clip->right),
              self->scale(clip->bottom));
    HSetClipping(self->root, r->left + page_margin, r->top + page_margin, r->right + page_margin,
                 r->bottom + page_margin);
}

// In pixels, like the lines of text that are compared with it.
static FRect* get_clip_rect(Printer* self) {
    FRect* clip = self->get_clip_rect.of<GraphicContext>();
    clip->assign(self->to_layout_units(clip->left), self->to_layout_units(clip->top),
                 self->to_layout_units(clip->right), self->to_layout_units(clip->bottom));
    return clip;
}

static int scaled(Printer* self, int length) { return self->scale(length); }
static Any scaled(Printer*, Any color) { return color; }

// For a figure whose every int is a coordinate or a width.
template <auto figure, class... Parameters>
static void draw_scaled(Printer* self, Parameters... given) {
    (self->*figure).template of<GraphicContext>(scaled(self, given)...);
}

template <auto figure>
constexpr auto draw_outlined = draw_scaled<figure, int, int, int, int, Any, Any, int>;
constexpr auto draw_line = draw_scaled<&Printer::draw_line, int, int, int, int, Any, int>;
constexpr auto fill_rect = draw_scaled<&Printer::fill_rect, int, int, int, int, Any>;
constexpr auto invert_rect = draw_scaled<&Printer::invert_rect, int, int, int, int>;
constexpr auto fill_triangle = draw_scaled<&Printer::fill_triangle, int, int, int, int, int, int, Any>;

static void draw_text(Printer* self, int x, int baseline, Text* text, int start, int count) {
    self->draw_text.of<GraphicContext>(self->scale(x), self->scale(baseline), text, start, count);
}

static void draw_char(Printer* self, int x, int baseline, char character) {
    self->draw_char.of<GraphicContext>(self->scale(x), self->scale(baseline), character);
}

static int magnification(Printer* self) { return static_cast<int>(self->scale_factor); }

static void draw_pixmap(Printer* self, int x, int y, FPixmap* pixmap, Key<FPixmap*> mask) {
    HDrawPixmapUsingMask(self->root, self->x + self->scale(x), self->y + self->scale(y), pixmap, mask.value(),
                         magnification(self));
}

static Any draw_host_bitmap(Printer* self, int x, int y, HostBitmap* bitmap) {
    HDrawHostBitmap(self->root, self->x + self->scale(x), self->y + self->scale(y), bitmap,
                    magnification(self));
    return {};
}

void declare_printer_graphic_context() {
    Class<"PrinterGraphicContext", Printer, GraphicContext>()
        .init<init>()
        .override<set_x>("set-x")
        .override<set_y>("set-y")
        .override<set_clip_rect_global>("set-clip-rect-global")
        .override<get_clip_rect>("get-clip-rect")
        .override<draw_line>("draw-line")
        .override<draw_outlined<&Printer::draw_ellipse>>("draw-ellipse")
        .override<draw_outlined<&Printer::draw_rect>>("draw-rect")
        .override<fill_rect>("fill-rect")
        .override<invert_rect>("invert-rect")
        .override<fill_triangle>("fill-triangle")
        .override<draw_text>("draw-text")
        .override<draw_char>("draw-char")
        .override<draw_pixmap>("draw-pixmap")
        .override<draw_host_bitmap>("draw-host-bitmap")
        .method<&Printer::scale, scale>("scale");
}

}  // namespace vorn
