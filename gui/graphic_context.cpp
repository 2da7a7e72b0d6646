#include "gui/graphic_context.h"

#include "gui/bevels.h"
#include "host/fonts.h"
#include "host/primitives.h"

namespace vorn {

using Gc = GraphicContext;

static Gc* current = nullptr;

Gc* current_graphic_context() { return current; }
Gc* set_current_graphic_context(Gc* gc) { return std::exchange(current, gc); }

int host_color_of(Any color) {
    FColor* found = any_to_color(color);
    return found ? found->pixel : 0;
}

static void init(Gc* self, RootFrame* root, Key<float> scale_factor) {
    self->r = make_rectangle(0, 0, 0, 0);
    self->scale_factor = scale_factor.value_or(1);
    self->root = root;
}

static int text_width(Gc* self, FFont* font, Text* text, int start, int count) {
    return self->to_layout_units(HTextWidth(font->hfont, text, start, count));
}

TextMeasure::TextMeasure(const FFont* font) {
    const Gc* gc = current_graphic_context();
    if (!font || !gc || gc->text_width.body_code() != FunctionBody<text_width>::code()) return;
    context_ = gc;
    host_font_ = font_of(font->hfont);
    if (!host_font_) host_font_ = platform::Font::standard();  // as HTextWidth measures a stale handle
}

int TextMeasure::word_width(const char* characters, int start, int limit, int& end) const {
    int device_units = 0;
    for (end = start; end < limit; ++end) {
        const auto character = static_cast<unsigned char>(characters[end]);
        if (character <= ' ') break;
        device_units += host_font_->width(character);
    }
    // On the screen a device unit is a layout unit, and rounding a whole number changes nothing.
    if (context_->scale_factor == 1 && device_units >= 0) return device_units;
    return context_->to_layout_units(device_units);
}

static int char_width(Gc* self, FFont* font, char character) {
    return self->to_layout_units(HCharWidth(font->hfont, character));
}

static FFont* create_font(Gc* self, Text* family, Key<int> bold, Key<int> italic, Key<int> pointsize) {
    return find_or_load_font(self, family, bold.value(), italic.value(),
                             pointsize.value_or(default_pointsize));
}

static void set_x(Gc* self, int x) { self->x = x; }
static void set_y(Gc* self, int y) { self->y = y; }

static void set_clip_rect_global(Gc* self, FRect* clip) {
    self->r->assign(clip);
    HSetClipping(self->root, clip->left, clip->top, clip->right, clip->bottom);
}

static FRect* get_clip_rect(Gc* self) {
    const FRect* clip = self->r;
    return make_rectangle(clip->left - self->x, clip->top - self->y, clip->right - self->x,
                          clip->bottom - self->y);
}

static void set_color(Gc* self, Any color) {
    if (!color.is_void()) HSetColor(self->root, host_color_of(color));
}

static void set_color_if_given(Gc* self, Any color) {
    if (!color.is_void()) self->set_color(color);
}

static void set_font(Gc* self, FFont* font) { HSetFont(self->root, font->hfont); }

static void draw_line(Gc* self, int x1, int y1, int x2, int y2, Any color, int width) {
    set_color_if_given(self, color);
    HDrawLine(self->root, self->x + x1, self->y + y1, self->x + x2, self->y + y2, width);
}

static void rubberband_line(Gc* self, int x1, int y1, int x2, int y2) {
    HXorScreenLine(self->root, self->x + x1, self->y + y1, self->x + x2, self->y + y2);
}

template <auto primitive>
static void draw_outlined(Gc* self, int left, int top, int right, int bottom, Any fill, Any pen, int width) {
    primitive(self->root, self->x + left, self->y + top, self->x + right, self->y + bottom,
              host_color_of(fill), host_color_of(pen), width);
}

static void fill_rect(Gc* self, int left, int top, int right, int bottom, Any color) {
    FRect* area = make_rectangle(self->x + left, self->y + top, self->x + right, self->y + bottom);
    if (area->intersect(self->r, nullptr)) {
        set_color_if_given(self, color);
        HFillRect(self->root, area->left, area->top, area->right, area->bottom);
    }
    area->free();
}

static void xor_screen_rect(Gc* self, int left, int top, int right, int bottom, int filled) {
    if (filled)
        return HXorScreenRect(self->root, self->x + left, self->y + top, self->x + right, self->y + bottom);
    rubberband_line(self, left, top, right, top);
    rubberband_line(self, right, top, right, bottom);
    rubberband_line(self, left, top, left, bottom);
    rubberband_line(self, left, bottom, right, bottom);
}

static void invert_rect(Gc* self, int left, int top, int right, int bottom) {
    HInvertRect(self->root, self->x + left, self->y + top, self->x + right, self->y + bottom);
}

// A fan of triangles from the first point.
static void fill_polygon(Gc* self, Any color, Rest coordinates) {
    if (coordinates.length() % 2 != 0 || coordinates.length() < 6)
        fail("invalid arguments to `draw-polygon'");
    const auto at = [=](int index) { return coordinates[index].as<int>(); };
    for (int i = 2; i + 2 < coordinates.length(); i += 2)
        self->fill_triangle(at(0), at(1), at(i), at(i + 1), at(i + 2), at(i + 3), color);
}

static void fill_triangle(Gc* self, int x1, int y1, int x2, int y2, int x3, int y3, Any color) {
    set_color_if_given(self, color);
    HFillTriangle(self->root, self->x + x1, self->y + y1, self->x + x2, self->y + y2, self->x + x3,
                  self->y + y3);
}

static void draw_text(Gc* self, int x, int baseline, Text* text, int start, int count) {
    HDrawText(self->root, self->x + x, self->y + baseline, text, start, count);
}

static void draw_char(Gc* self, int x, int baseline, char character) {
    HDrawChar(self->root, self->x + x, self->y + baseline, character);
}

static void draw_pixmap(Gc* self, int x, int y, FPixmap* pixmap, Key<FPixmap*> mask) {
    HDrawPixmapUsingMask(self->root, self->x + x, self->y + y, pixmap, mask.value(), 1);
}

static Any draw_host_bitmap(Gc* self, int x, int y, HostBitmap* bitmap) {
    HDrawHostBitmap(self->root, self->x + x, self->y + y, bitmap, 1);
    return {};
}

void declare_graphic_context() {
    Class<"GraphicContext", Gc>()
        .field("root", &Gc::root)
        .field("color", &Gc::color)
        .field("font", &Gc::font)
        .field("line-width", &Gc::line_width)
        .field("r", &Gc::r)
        .field("x", &Gc::x)
        .field("y", &Gc::y)
        .field("scale-factor", &Gc::scale_factor)
        .init<init>()
        .method<&Gc::text_width, text_width>("text-width")
        .method<&Gc::char_width, char_width>("char-width")
        .method<&Gc::create_font, create_font>("create-font")
        .method<&Gc::set_x, set_x>("set-x")
        .method<&Gc::set_y, set_y>("set-y")
        .method<&Gc::set_clip_rect_global, set_clip_rect_global>("set-clip-rect-global")
        .method<&Gc::get_clip_rect, get_clip_rect>("get-clip-rect")
        .method<&Gc::set_color, set_color>("set-color")
        .method<&Gc::set_font, set_font>("set-font")
        .method<&Gc::draw_bevel_rect, draw_bevel_rect>("draw-bevel-rect")
        .method<&Gc::draw_line, draw_line>("draw-line")
        .method<&Gc::rubberband_line, rubberband_line>("rubberband-line")
        .method<&Gc::draw_ellipse, draw_outlined<HDrawEllipse>>("draw-ellipse")
        .method<&Gc::draw_rect, draw_outlined<HDrawRect>>("draw-rect")
        .method<&Gc::fill_rect, fill_rect>("fill-rect")
        .method<&Gc::xor_screen_rect, xor_screen_rect>("xor-screen-rect")
        .method<&Gc::invert_rect, invert_rect>("invert-rect")
        .method<&Gc::fill_polygon, fill_polygon>("fill-polygon")
        .method<&Gc::fill_triangle, fill_triangle>("fill-triangle")
        .method<&Gc::draw_bevel_triangle, draw_bevel_triangle>("draw-bevel-triangle")
        .method<&Gc::draw_text, draw_text>("draw-text")
        .method<&Gc::draw_char, draw_char>("draw-char")
        .method<&Gc::draw_pixmap, draw_pixmap>("draw-pixmap")
        .method<&Gc::draw_host_bitmap, draw_host_bitmap>("draw-host-bitmap");
    current = make<Gc>(nullptr);
    define<set_current_graphic_context>("set-current-graphic-context");
}

}  // namespace vorn
