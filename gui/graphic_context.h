// What a graphic draws through: a window, an origin that is added to every coordinate, and a clip rectangle.
//
// A colour is whatever any_to_color takes; where it is void, the colour stays as it was. Composite figures go
// through the method table, so a subclass that overrides the simple ones gets them all.
#pragma once

#include "gui/color.h"
#include "gui/font.h"
#include "gui/rectangle.h"

namespace platform {
class Font;
}

namespace vorn {

struct GraphicContext : Object {
    RootFrame* root;
    FColor* color;  // these three are for the context's users
    int font;
    int line_width;
    FRect* r;  // the clip rectangle, in window coordinates
    int x;
    int y;
    float scale_factor;  // device units to a layout unit

    INIT(RootFrame* root, Key<float, "scale-factor">);
    METHOD(text_width, int(FFont* font, Text* text, int start, int count));
    METHOD(char_width, int(FFont* font, char character));
    METHOD(create_font, FFont*(Text* family, Key<int, "bold">, Key<int, "italic">, Key<int, "pointsize">));
    METHOD(set_x, void(int x));
    METHOD(set_y, void(int y));
    METHOD(set_clip_rect_global, void(FRect* clip));
    METHOD(get_clip_rect, FRect*());  // in local coordinates; the caller frees it
    METHOD(set_color, void(Any color));
    METHOD(set_font, void(FFont* font));
    METHOD(draw_bevel_rect,
           void(int left, int top, int right, int bottom, Symbol* style, int width, FColor* color));
    METHOD(draw_line, void(int x1, int y1, int x2, int y2, Any color, int width));
    METHOD(rubberband_line, void(int x1, int y1, int x2, int y2));
    METHOD(draw_ellipse, void(int left, int top, int right, int bottom, Any fill, Any pen, int width));
    METHOD(draw_rect, void(int left, int top, int right, int bottom, Any fill, Any pen, int width));
    METHOD(fill_rect, void(int left, int top, int right, int bottom, Any color));
    METHOD(xor_screen_rect, void(int left, int top, int right, int bottom, int filled));
    METHOD(invert_rect, void(int left, int top, int right, int bottom));
    METHOD(fill_polygon, void(Any color, Rest coordinates));
    METHOD(fill_triangle, void(int x1, int y1, int x2, int y2, int x3, int y3, Any color));
    METHOD(draw_bevel_triangle, void(int x1, int y1, int x2, int y2, int x3, int y3, int width, int swap,
                                     Any first_color, Any second_color, Any face_color));
    METHOD(draw_text, void(int x, int baseline, Text* text, int start, int count));
    METHOD(draw_char, void(int x, int baseline, char character));
    METHOD(draw_pixmap, void(int x, int y, FPixmap* pixmap, Key<FPixmap*, "mask">));
    METHOD(draw_host_bitmap, Any(int x, int y, HostBitmap* bitmap));

    int to_layout_units(int device_units) const {
        return round_to_int(static_cast<float>(device_units) / scale_factor);
    }
};

// The one that fonts are made and measured with.
GraphicContext* current_graphic_context();
GraphicContext* set_current_graphic_context(GraphicContext* gc);  // answers the previous one

// Measures text in one font as TextWidth does, for a walk that measures many words. Where the current graphic
// context measures with its own body, the host font is looked up once here and the words are measured as they
// are found; elsewhere (no context, a context that measures otherwise, no host font) TextWidth has to be
// asked.
class TextMeasure {
public:
    explicit TextMeasure(const FFont* font);

    bool is_direct() const { return host_font_ != nullptr; }

    // Where direct: the width of the characters from `start` up to the first white space (a code of 32 or
    // less) or `limit`, with `end` set to where it stops.
    int word_width(const char* characters, int start, int limit, int& end) const;

private:
    const GraphicContext* context_ = nullptr;
    const platform::Font* host_font_ = nullptr;
};

// The host colour for a figure that cannot do without one: black for void.
int host_color_of(Any color);

}  // namespace vorn
