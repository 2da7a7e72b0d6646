#include "boxes/core/rectangular_graphic.h"

#include <algorithm>

#include "boxes/core/defaults.h"
#include "boxes/core/graphic_methods.h"
#include "boxes/core/window_edge.h"
#include "gui/graphic_context.h"

namespace vorn {

static void init(RectangularGraphic* self, Rest rest) {
    self->ascent = self->descent = self->min_width = self->h_stretch = 0;
    self->Graphic::init(rest);
}

static FColor* read_background(RectangularGraphic* self) {
    return any_to_color(self->get_property_local("background"_sym));
}

static Symbol* border_style(RectangularGraphic* self) {
    return self->local_property("border-style"_sym, "flat"_sym);
}

static void property_changed(RectangularGraphic* self, Symbol* name, Any value) {
    if (is_one_of(name, "border-width"_sym, "margin"_sym)) self->invalidate_layout();
    if (is_one_of(name, "background"_sym, "border-style"_sym)) self->invalidate();
    if (name == "background"_sym) self->background = read_background(self);
    self->property_changed.of<Graphic>(name, value);
}

// The content, as subclasses lay it out

static int content_width(RectangularGraphic* self) { return self->width; }
static int content_height(RectangularGraphic* self) { return self->ascent + self->descent; }

static void request_content_width(RectangularGraphic*) {
    error("rectangular-request-width called for RectangularGraphic");
}

static void set_content_width(RectangularGraphic*, int) {
    error("rectangular-width called for RectangularGraphic");
}

static void stretch_content(RectangularGraphic* self, int) {
    if (self->v_stretch != 0) error("Default rectangular-stretch-vertical disallows v-stretch > 0");
    for (Graphic* child : self->each_child()) child->graphic_stretch_vertical(0);
}

// The box around it

Values<int, int> graphic_compute_valign_body(Graphic* graphic, int ascent, int descent) {
    auto* valign = graphic->local_property<Symbol*>("valign"_sym);
    const int height = ascent + descent;
    if (!valign) return {ascent, descent};
    if (valign == "top"_sym) return {0, height};
    if (valign == "bottom"_sym) return {height, 0};
    if (valign == "center"_sym) return {height / 2, height / 2};
    error("Unrecognized valign setting ", valign);
}

static bool is_unchanged(RectangularGraphic* self) { return layout_short_circuit && self->layout_valid; }

// The box lies on its last line. If it has wrapped, its first is empty.
static void set_line_minima(RectangularGraphic* self) {
    const auto [ascent, descent] = graphic_compute_valign(self, self->ascent, self->descent);
    self->min_l_ascent = ascent + self->inset();
    self->min_l_descent = descent + self->inset();
    self->min_f_ascent = self->is_on_one_line() ? self->min_l_ascent : 0;
    self->min_f_descent = self->is_on_one_line() ? self->min_l_descent : 0;
}

static void graphic_request_width(RectangularGraphic* self) {
    if (is_unchanged(self)) return;
    self->border_width = self->local_property<int>("border-width"_sym);
    self->margin = self->local_property<int>("margin"_sym);
    self->background = read_background(self);
    self->rectangular_request_width();
    self->graphic_h_stretch = self->h_stretch;
    self->graphic_min_width = self->min_width + 2 * self->inset();
}

static void graphic_set_width(RectangularGraphic* self, int line_width, Key<int> f_offset) {
    const int offset = f_offset.value();
    // Inside a box that cannot stretch there is no edge of the window to wrap to.
    const int room = self->h_stretch == 0 ? window_edge::none : window_edge::room_within(line_width);
    if (is_unchanged(self) && self->graphic_width == line_width && self->f_offset == offset &&
        self->layout_room == room && self->v_stretch == 0)
        return;
    self->layout_valid = false;
    self->f_offset = offset;
    self->graphic_width = line_width;
    self->layout_room = room;

    const int insets = 2 * self->inset();
    const bool wraps = offset > 0 && offset + self->min_width + insets > line_width;
    const int left = wraps ? 0 : offset;
    const int width = std::min(line_width - left - insets, self->min_width + self->h_stretch);
    // The content keeps the box's margin on the right too. A box that cannot stretch has a width of its own,
    // to which whatever is inside it wraps.
    const int content_room = self->h_stretch == 0 ? window_edge::none : window_edge::room_from(left + insets);
    window_edge::with_room(content_room, [=] { self->rectangular_set_width(width); });

    self->width = width;
    self->l_offset = left + width + insets;
    self->m_height = wraps ? 0 : Graphic::on_one_line;
    self->graphic_v_stretch = self->v_stretch;
    set_line_minima(self);
}

static void graphic_stretch_vertical(RectangularGraphic* self, int extra_height) {
    if (!is_unchanged(self) || self->v_stretch != 0) {
        self->rectangular_stretch_vertical(extra_height);
        set_line_minima(self);
    }
    self->graphic_finish_layout();
}

static void update_window_info(RectangularGraphic* self) {
    if (graphic_layout::leaves_place_for_later(self)) return;
    Graphic* parent = self->parent;
    const int inset = self->inset();
    const int start =
        (parent ? parent->to_window_x(self->x) : 0) + (self->is_on_one_line() ? self->f_offset : 0);
    const int baseline =
        (parent ? parent->to_window_y(self->y) : 0) + self->graphic_get_height() - self->l_descent;

    const int left = start + inset;
    const int top = baseline - graphic_compute_valign(self, self->ascent, self->descent).first;
    graphic_layout::move_in_window(self, left, top,
                                   {left - inset, top - inset, left + self->rectangular_get_width() + inset,
                                    top + self->rectangular_get_height() + inset});
}

static int contains_point(RectangularGraphic* self, int x, int y) {
    return self->clip_rect()->contains_point(x, y);
}

static void paint_background_and_border(RectangularGraphic* self, FRect* visible, GraphicContext* gc) {
    gc->set_clip_rect_global(visible);
    gc->set_x(0);
    gc->set_y(0);
    if (self->background)
        gc->fill_rect(visible->left, visible->top, visible->right, visible->bottom, self->background);
    if (const FRect* box = self->clip_rect(); self->border_width > 0)
        gc->draw_bevel_rect(box->left, box->top, box->right, box->bottom, self->border_style(),
                            self->border_width, self->background);
}

static void repaint(RectangularGraphic* self, FRect* damage, GraphicContext* gc) {
    FRect* box = self->clip_rect();
    if (!overlaps(damage, box)) return;
    FRect* visible = make_intersection(damage, box);
    paint_background_and_border(self, visible, gc);

    const int border = self->border_width;
    visible->assign(box->left + border, box->top + border, box->right - border, box->bottom - border);
    visible->intersect(damage, visible);
    self->repaint.of<Graphic>(visible, gc);
    visible->free();
}

// SimpleGraphic

static Values<int, int> layout(SimpleGraphic*) {
    error("Need to override layout in subclasses of SimpleGraphic");
}

static void request_fixed_size(SimpleGraphic* self) {
    const auto [width, height] = self->layout();
    self->min_width = width;
    self->ascent = height;
}

void declare_rectangular_graphic() {
    Class<"RectangularGraphic", RectangularGraphic, Graphic>()
        .field("ascent", &RectangularGraphic::ascent)
        .field("descent", &RectangularGraphic::descent)
        .field("width", &RectangularGraphic::width)
        .field("min-width", &RectangularGraphic::min_width)
        .field("h-stretch", &RectangularGraphic::h_stretch)
        .field("v-stretch", &RectangularGraphic::v_stretch)
        .field("border-width", &RectangularGraphic::border_width)
        .field("margin", &RectangularGraphic::margin)
        .field("background", &RectangularGraphic::background)
        .init<init>()
        .override<property_changed>("property-changed")
        .override<contains_point>("contains-point")
        .override<do_nothing>("draw")
        .override<graphic_request_width>("graphic-request-width")
        .override<graphic_set_width>("graphic-set-width")
        .override<graphic_stretch_vertical>("graphic-stretch-vertical")
        .override<update_window_info>("update-window-info")
        .override<repaint>("repaint")
        .method<&RectangularGraphic::border_style, border_style>("border-style")
        .method<&RectangularGraphic::rectangular_get_width, content_width>("rectangular-get-width")
        .method<&RectangularGraphic::rectangular_get_height, content_height>("rectangular-get-height")
        .method<&RectangularGraphic::rectangular_request_width, request_content_width>(
            "rectangular-request-width")
        .method<&RectangularGraphic::rectangular_set_width, set_content_width>("rectangular-set-width")
        .method<&RectangularGraphic::rectangular_stretch_vertical, stretch_content>(
            "rectangular-stretch-vertical");
    Class<"Box", Box, RectangularGraphic>().init<init_as<RectangularGraphic>>();
    Class<"SimpleGraphic", SimpleGraphic, RectangularGraphic>()
        .init<init_as<RectangularGraphic>>()
        .override<request_fixed_size>("rectangular-request-width")
        .override<do_nothing>("rectangular-set-width")
        .method<&SimpleGraphic::layout, layout>("layout");
    define(graphic_compute_valign, "graphic-compute-valign");
    graphic_layout::note_placement_that_shifts(FunctionBody<update_window_info>::code());
}

}  // namespace vorn
