#include "boxes/math/math_boxes.h"

#include <algorithm>

#include "gui/graphic_context.h"

namespace vorn {

constexpr int rule_clearance = 2;

// As wide as the widest child.
static void request_width_of_children(FontGraphic* self) {
    self->min_width = self->h_stretch = 0;
    for (Graphic* child : self->each_child()) {
        child->graphic_request_width();
        self->min_width = std::max(self->min_width, child->graphic_min_width);
        self->h_stretch = std::max(self->h_stretch, child->graphic_h_stretch);
    }
}

// The context's colour could be anything, even that of the background that has just been painted.
static void draw_rule(FontGraphic* self, GraphicContext* gc, int y, int thickness) {
    gc->draw_line(0, y, self->rectangular_get_width(), y, self->get_property("color"_sym), thickness);
}

// Scripts

static void init_script(SuperscriptBox* self, Graphic* script, Key<Graphic*> base) {
    self->FontGraphic::init();
    self->append_object(script);
    self->base = base.value();
}

static void request_script_width(SuperscriptBox* self) {
    constexpr float script_scale = 0.7f;
    constexpr int smallest_size = 8;
    self->cache_font();
    Graphic* base = self->base ? self->base : self;
    const float base_size = base->property<float>("font-size"_sym, default_pointsize);
    self->children->set_one_property("font-size"_sym,
                                     std::max(static_cast<int>(base_size * script_scale), smallest_size));
    request_width_of_children(self);
}

static float ascent_of_base(SuperscriptBox* self) {
    return static_cast<float>(self->base ? self->base->min_f_ascent : self->font->ascent);
}

static int moved(int length, float distance) {
    return static_cast<int>(static_cast<float>(length) + distance);
}

static void raise_script(SuperscriptBox* self, int width) {
    Graphic* script = self->children;
    script->graphic_set_width(width);
    self->ascent = moved(script->min_f_ascent, 0.5f * ascent_of_base(self));
    self->descent = script->min_f_descent;
}

static void lower_script(SubscriptBox* self, int width) {
    Graphic* script = self->children;
    script->graphic_set_width(width);
    const float drop = 0.1f * ascent_of_base(self);
    self->ascent = moved(script->min_f_ascent, -drop);
    self->descent = moved(script->min_f_descent, drop);
}

// Fractions

static void init_fraction(FractionBox* self, Graphic* numerator, Graphic* denominator) {
    self->FontGraphic::init();
    self->append_object(numerator);
    self->append_object(denominator);
}

static void request_fraction_width(FractionBox* self) {
    self->mheight = self->cache_font()->ascent / 3;
    self->line_width = self->font_line_width();
    request_width_of_children(self);
}

static void set_fraction_width(FractionBox* self, int width) {
    for (Graphic* child : self->each_child()) {
        child->graphic_set_width(width);
        child->set_position("x"_key = (width - child->graphic_min_width) / 2);
    }
    Graphic* numerator = self->children;
    Graphic* denominator = numerator->next;
    self->line_y = first_line_height(numerator) + rule_clearance;
    const int denominator_y = self->line_y + self->line_width + rule_clearance;
    denominator->set_position("y"_key = denominator_y);
    self->ascent = self->line_y + self->mheight;
    self->descent = denominator_y + first_line_height(denominator) - self->ascent;
}

static void draw_fraction(FractionBox* self, GraphicContext* gc) {
    draw_rule(self, gc, self->line_y, self->line_width);
}

// Overlines and radicals. A line is centred on its y, so one along the top lies half its thickness down.

static void cover(FontGraphic* self, Graphic* content, int headroom) {
    content->set_position("y"_key = headroom);
    self->ascent = content->min_f_ascent + headroom;
    self->descent = content->min_f_descent;
}

static void init_overline(OverlineBox* self, Graphic* content) {
    self->FontGraphic::init();
    self->append_object(content);
}

static void request_overline_width(OverlineBox* self) {
    self->cache_font();
    self->line_width = self->font_line_width();
    request_width_of_children(self);
}

static void set_overline_width(OverlineBox* self, int width) {
    self->children->graphic_set_width(width);
    cover(self, self->children, self->line_width + rule_clearance);
}

static void draw_overline(OverlineBox* self, GraphicContext* gc) {
    draw_rule(self, gc, self->line_width / 2, self->line_width);
}

static void init_root(RootBox* self, Graphic* index, Graphic* body) {
    self->FontGraphic::init();
    self->append_object(body);
    if (index) self->root = self->append_object(index);
}

// An index stays in the top left corner, over the hook of the sign.
static void request_root_width(RootBox* self) {
    self->cache_font();
    for (Graphic* child : self->each_child()) lay_out_at_min_width(child);
    Graphic* body = self->children;
    self->h_offset = first_line_height(body) / 2;
    self->min_width = self->h_offset + 2 * self->font_line_width() + body->graphic_min_width;
}

static void set_root_width(RootBox* self, int) {
    const int clearance = 2 * self->font_line_width();
    self->children->set_position("x"_key = self->h_offset + clearance);
    cover(self, self->children, clearance);
}

static void draw_root(RootBox* self, GraphicContext* gc) {
    const int thickness = self->font_line_width();
    const int top = thickness / 2;
    const int bottom = self->rectangular_get_height();
    const int tip = self->h_offset / 2;
    gc->set_color(self->get_property("color"_sym));
    gc->draw_line(0, bottom / 2, tip, bottom, nullptr, 2 * thickness);
    gc->draw_line(tip, bottom, self->h_offset, top, nullptr, thickness);
    gc->draw_line(self->h_offset, top, self->rectangular_get_width(), top, nullptr, thickness);
}

static int font_line_width(Graphic* graphic) { return rule_thickness(get_font(graphic)); }

void declare_math_boxes() {
    define<font_line_width>("font-line-width");
    Class<"SuperscriptBox", SuperscriptBox, FontGraphic>()
        .field("base", &SuperscriptBox::base)
        .init<init_script>()
        .override<request_script_width>("rectangular-request-width")
        .override<raise_script>("rectangular-set-width");
    Class<"SubscriptBox", SubscriptBox, SuperscriptBox>().init<init_script>().override<lower_script>(
        "rectangular-set-width");
    Class<"RootBox", RootBox, FontGraphic>()
        .field("h-offset", &RootBox::h_offset)
        .field("root", &RootBox::root)
        .init<init_root>()
        .override<draw_root>("draw")
        .override<request_root_width>("rectangular-request-width")
        .override<set_root_width>("rectangular-set-width");
    Class<"OverlineBox", OverlineBox, FontGraphic>()
        .field("line-width", &OverlineBox::line_width)
        .init<init_overline>()
        .override<draw_overline>("draw")
        .override<request_overline_width>("rectangular-request-width")
        .override<set_overline_width>("rectangular-set-width");
    Class<"FractionBox", FractionBox, FontGraphic>()
        .field("line-y", &FractionBox::line_y)
        .field("line-width", &FractionBox::line_width)
        .field("mheight", &FractionBox::mheight)
        .init<init_fraction>()
        .override<draw_fraction>("draw")
        .override<request_fraction_width>("rectangular-request-width")
        .override<set_fraction_width>("rectangular-set-width");
}

}  // namespace vorn
