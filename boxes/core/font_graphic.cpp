#include "boxes/core/font_graphic.h"

#include <algorithm>

#include "gui/rectangle.h"

namespace vorn {

bool is_font_property(Symbol* name) {
    return is_one_of(name, "font-family"_sym, "font-bold?"_sym, "font-italic?"_sym, "font-size"_sym,
                     "font-scale"_sym);
}

static void property_changed(FontGraphic* self, Symbol* name, Any value) {
    if (is_font_property(name)) self->invalidate_layout();
    if (is_one_of(name, "color"_sym, "underline?"_sym)) self->invalidate();
    self->property_changed.of<RectangularGraphic>(name, value);
}

static int scaled_pointsize(Any pointsize, Any scale) {
    if (pointsize.is_void()) pointsize = default_pointsize;
    return scale.is_void() ? pointsize.as<int>() : round_to_int(pointsize.as<float>() * scale.as<float>());
}

// Text asks for its font whenever it is measured, and the properties that choose it are mostly inherited from
// far up a page, so those that no keyword gives are read together in one climb.
static FFont* select_font(Graphic* self, Key<Any> family, Key<Any> bold, Key<Any> italic,
                          Key<Any> pointsize) {
    Symbol* names[] = {"font-family"_sym, "font-bold?"_sym, "font-italic?"_sym, "font-size"_sym,
                       "font-scale"_sym};
    const Key<Any> given[] = {family, bold, italic, pointsize, {}};
    Any values[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i)
        if (given[i].supplied) {
            values[i] = given[i].value();
            names[i] = nullptr;
        }
    get_properties(self, names, values);

    const auto [family_value, is_bold, is_italic, size, scale] = values;
    auto* family_name = family_value.as<Text*>();
    if (!family_name) error("No font family ", self);
    return FCreateFont(family_name, "bold"_key = is_bold.is_true(), "italic"_key = is_italic.is_true(),
                       "pointsize"_key = scaled_pointsize(size, scale));
}

FFont* get_font_body(Graphic* graphic) { return select_font(graphic, {}, {}, {}, {}); }

static FFont* cache_font(FontGraphic* self) { return self->font = self->get_font(); }

int rule_thickness(const FFont* font) { return std::max(font->ascent / 15, 1); }

static int font_line_width(FontGraphic* self) {
    if (!self->font) self->cache_font();
    return rule_thickness(self->font);
}

void declare_font_graphic() {
    Class<"FontGraphic", FontGraphic, RectangularGraphic>()
        .field("font", &FontGraphic::font)
        .init<init_as<RectangularGraphic>>()
        .override<property_changed>("property-changed")
        .method<&FontGraphic::cache_font, cache_font>("cache-font")
        .method<&FontGraphic::get_font, select_font>("get-font")
        .method<&FontGraphic::font_line_width, font_line_width>("font-line-width");
    define(get_font, "get-font");
}

}  // namespace vorn
