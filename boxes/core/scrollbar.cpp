#include "boxes/core/scrollbar.h"

#include <algorithm>

#include "boxes/core/defaults.h"
#include "boxes/core/font_graphic.h"
#include "boxes/core/frame.h"
#include "boxes/core/table.h"
#include "gui/graphic_context.h"
#include "kernel/invoke.h"

namespace vorn {

constexpr int shortest_vertical_thumb = 10;
constexpr int bevel_width = 2;
constexpr int arrow_inset = 4;
constexpr int first_repeat_milliseconds = 250;
constexpr int repeat_milliseconds = 25;

int text_line_height_body(Graphic* graphic) { return get_font(graphic)->line_height(); }

static Symbol* first_arrow(const FScrollbar* bar) { return bar->is_vertical() ? "up"_sym : "left"_sym; }
static Symbol* second_arrow(const FScrollbar* bar) { return bar->is_vertical() ? "down"_sym : "right"_sym; }

// Where a part starts and ends along the bar.
static int start_of(const FScrollbar* bar, const FRect* part) {
    return bar->is_vertical() ? part->top : part->left;
}

static int end_of(const FScrollbar* bar, const FRect* part) {
    return bar->is_vertical() ? part->bottom : part->right;
}

static void place(const FScrollbar* bar, FRect* part, int start, int end) {
    if (bar->is_vertical())
        part->assign(0, start, bar->thickness, end);
    else
        part->assign(start, 0, end, bar->thickness);
}

static void init(FScrollbar* self, Symbol* direction, int thickness) {
    self->RectangularGraphic::init();
    self->direction = direction;
    self->thickness = thickness;
    self->button1 = allocate<FRect>();
    self->button2 = allocate<FRect>();
    self->thumb = allocate<FRect>();
    self->max = 99;
    self->pagesize = 10;
    self->hidden = true;
    self->set_one_property("border-width"_sym, 1);
}

static void scale_track(FScrollbar* bar) {
    const int track = start_of(bar, bar->button2) - end_of(bar, bar->button1);
    bar->pixels_per_unit = static_cast<float>(track) / static_cast<float>(bar->max - bar->min + 1);
}

static void place_arrows(FScrollbar* bar, int length) {
    place(bar, bar->button1, 0, bar->thickness);
    place(bar, bar->button2, length - bar->thickness, length);
    scale_track(bar);
}

static void request_width(FScrollbar* self) {
    if (self->is_vertical())
        self->min_width = self->thickness;
    else
        self->h_stretch = unlimited_stretch;
}

static void set_width(FScrollbar* self, int width) {
    self->ascent = self->is_vertical() ? 0 : self->thickness;
    self->descent = 0;
    self->v_stretch = self->is_vertical() ? unlimited_stretch : 0;
    if (!self->is_vertical()) place_arrows(self, width);
}

static void stretch_vertical(FScrollbar* self, int extra_height) {
    if (!self->is_vertical()) return;
    self->descent = extra_height;
    place_arrows(self, self->rectangular_get_height());
}

static int length(FScrollbar* self) {
    if (!self->layout_valid) error("Scrollbar length method called while layout invalid");
    return self->is_vertical() ? self->graphic_get_height() : self->graphic_get_width();
}

static void set_hidden(FScrollbar* bar, bool hidden) {
    if (static_cast<bool>(bar->hidden) == hidden) return;
    bar->set_one_property("background"_sym, hidden ? Any() : Any(gray));
    bar->hidden = hidden;
    bar->invalidate();
}

static void hide(FScrollbar* self) { set_hidden(self, true); }
static void show(FScrollbar* self) { set_hidden(self, false); }

static void tell_parent(FScrollbar* bar) {
    const Any parent = bar->parent;
    if (parent.is_void()) return;
    if (Binding* scroll = find_method(parent.type, "Scroll"_sym))
        runtime_invoke_binding(scroll, parent.type, parent, bar->direction, bar->value);
}

// Answers whether the keyword had a value.
static bool take(Key<Any> given, int& into) {
    if (given.value().is_void()) return false;
    into = given.value().as<int>();
    return true;
}

static void set_scroll_parameters(FScrollbar* self, Key<Any> min, Key<Any> max, Key<Any> value,
                                  Key<Any> pagesize) {
    if (take(pagesize, self->pagesize)) self->pagesize = std::max(self->pagesize, 1);
    const bool has_min = take(min, self->min);
    const bool has_max = take(max, self->max);
    self->max = std::max(self->max, self->min);

    int wanted = self->value;
    take(value, wanted);
    wanted = std::max(std::min(wanted, self->max - self->length()), self->min);
    const bool moves = std::exchange(self->value, wanted) != wanted;
    if (moves) tell_parent(self);

    if (moves || has_min || has_max) {
        scale_track(self);
        self->position_thumb(true);
    }
}

static int track_pixels(const FScrollbar* bar, int units) {
    return static_cast<int>(bar->pixels_per_unit * static_cast<float>(units));
}

static void position_thumb(FScrollbar* self, int force) {
    const int track_start = end_of(self, self->button1);
    const int track_end = start_of(self, self->button2);
    const int shortest = self->is_vertical() ? shortest_vertical_thumb : 0;

    // At the end of a long page the thumb stops early, or the arrow would cut it down to nothing.
    const int start =
        std::max(track_start, std::min(track_start + track_pixels(self, self->value), track_end - shortest));
    if (!force && start == start_of(self, self->thumb)) return;
    const int end = std::min(start + std::max(shortest, track_pixels(self, self->length())), track_end);

    self->invalidate_rectangle(self->thumb);
    place(self, self->thumb, start, end);
    self->invalidate_rectangle(self->thumb);
}

static void draw_arrow(GraphicContext* gc, const FRect* button, Symbol* which) {
    const int left = button->left + arrow_inset;
    const int top = button->top + arrow_inset;
    const int right = button->right - arrow_inset;
    const int bottom = button->bottom - arrow_inset;
    const int x = (left + right) / 2;
    const int y = (top + bottom) / 2;
    if (which == "up"_sym) gc->fill_triangle(x, top, left, bottom, right, bottom, black);
    if (which == "down"_sym) gc->fill_triangle(x, bottom, left, top, right, top, black);
    if (which == "left"_sym) gc->fill_triangle(left, y, right, top, right, bottom, black);
    if (which == "right"_sym) gc->fill_triangle(right, y, left, top, left, bottom, black);
}

static void draw_button(FScrollbar* self, GraphicContext* gc, FRect* clip, FRect* button, Symbol* which) {
    if (!button->intersect(clip, nullptr)) return;
    gc->draw_bevel_rect(button->left, button->top, button->right, button->bottom,
                        self->pressed == which ? "sunken"_sym : "raised"_sym, bevel_width,
                        any_to_color(self->get_property("background"_sym)));
    draw_arrow(gc, button, which);
}

static void draw(FScrollbar* self, GraphicContext* gc) {
    if (self->hidden) return;
    FRect* clip = gc->get_clip_rect();
    self->DrawButton(gc, clip, self->button1, first_arrow(self));
    self->DrawButton(gc, clip, self->thumb, "thumb"_sym);
    self->DrawButton(gc, clip, self->button2, second_arrow(self));
    clip->free();
}

static int check_button(FScrollbar* self, PointerEvent* event, FRect* button, Symbol* which) {
    if (!button->contains_point(event->x, event->y)) return false;
    self->invalidate_rectangle(button);
    if (self->pressed && self->pressed != which) return false;
    self->pressed = self->pressed ? nullptr : which;
    return true;
}

static void take_step(FScrollbar* bar, Symbol* step) {
    const auto move_by = [=](int distance) {
        bar->set_scroll_parameters("value"_key = bar->value + distance);
    };
    if (step == "line-up"_sym) move_by(-text_line_height(bar));
    if (step == "line-down"_sym) move_by(text_line_height(bar));
    if (step == "page-up"_sym) move_by(-bar->pagesize);
    if (step == "page-down"_sym) move_by(bar->pagesize);
}

static Graphic* timer(FScrollbar* self) {
    take_step(self, self->timer_state);
    return nullptr;
}

static void stop_repeating(FScrollbar* bar) {
    if (bar->timer_event) CancelTimer(bar->timer_event);
    bar->timer_event = 0;
    bar->timer_state = nullptr;
}

static void set_timer_state(FScrollbar* self, Symbol* step) {
    stop_repeating(self);
    self->timer_state = step;
    self->timer_event = self->set_timer(first_repeat_milliseconds, "repeat"_key = repeat_milliseconds);
}

static void start_stepping(FScrollbar* bar, Symbol* step) {
    take_step(bar, step);
    bar->set_timer_state(step);
}

static void start_dragging(FScrollbar* bar, const PointerEvent* event) {
    bar->ovalue = bar->value;
    bar->xclick = event->x;
    bar->yclick = event->y;
    bar->dragging = true;
}

static void let_go(FScrollbar* bar) {
    stop_repeating(bar);
    bar->dragging = false;
    if (std::exchange(bar->pressed, nullptr)) bar->invalidate();
}

static void pointer_press(FScrollbar* self, PointerEvent* event) {
    let_go(self);
    const int along = self->is_vertical() ? event->y : event->x;
    if (self->CheckButton(event, self->button1, first_arrow(self)))
        start_stepping(self, "line-up"_sym);
    else if (self->CheckButton(event, self->thumb, "thumb"_sym))
        start_dragging(self, event);
    else if (self->CheckButton(event, self->button2, second_arrow(self)))
        start_stepping(self, "line-down"_sym);
    else
        start_stepping(self, along < start_of(self, self->thumb) ? "page-up"_sym : "page-down"_sym);
}

static void pointer_motion(FScrollbar* self, PointerEvent* event) {
    if (!self->dragging || self->pixels_per_unit <= 0) return;
    const int moved = self->is_vertical() ? event->y - self->yclick : event->x - self->xclick;
    const double value = self->ovalue + moved / static_cast<double>(self->pixels_per_unit);
    self->set_scroll_parameters("value"_key =
                                    static_cast<int>(std::clamp<double>(value, self->min, self->max)));
}

static void pointer_release(FScrollbar* self, PointerEvent*) {
    let_go(self);
    if (Action* action = self->local_property<Action*>("release-action"_sym)) (*action)(self);
}

void declare_scrollbar() {
    define_constant(FScrollbarWidth, "FScrollbarWidth", 16);
    define(text_line_height, "text-line-height");

    Class<"FScrollbar", FScrollbar, RectangularGraphic>()
        .base(&FScrollbar::events)
        .field("direction", &FScrollbar::direction)
        .field("button1", &FScrollbar::button1)
        .field("button2", &FScrollbar::button2)
        .field("thumb", &FScrollbar::thumb)
        .field("min", &FScrollbar::min)
        .field("max", &FScrollbar::max)
        .field("value", &FScrollbar::value)
        .field("ovalue", &FScrollbar::ovalue)
        .field("pagesize", &FScrollbar::pagesize)
        .field("pixels_per_unit", &FScrollbar::pixels_per_unit)
        .field("hidden", &FScrollbar::hidden)
        .field("pressed", &FScrollbar::pressed)
        .field("timer-event", &FScrollbar::timer_event)
        .field("timer-state", &FScrollbar::timer_state)
        .field("xclick", &FScrollbar::xclick)
        .field("yclick", &FScrollbar::yclick)
        .field("thickness", &FScrollbar::thickness)
        .field("dragging?", &FScrollbar::dragging)
        .init<init>()
        .override<draw>("draw")
        .override<timer>("timer")
        .override<request_width>("rectangular-request-width")
        .override<set_width>("rectangular-set-width")
        .override<stretch_vertical>("rectangular-stretch-vertical")
        .method<&FScrollbar::length, length>("length")
        .method<&FScrollbar::hide, hide>("hide")
        .method<&FScrollbar::show, show>("show")
        .method<&FScrollbar::set_scroll_parameters, set_scroll_parameters>("set-scroll-parameters")
        .method<&FScrollbar::position_thumb, position_thumb>("position-thumb")
        .method<&FScrollbar::DrawButton, draw_button>("DrawButton")
        .method<&FScrollbar::CheckButton, check_button>("CheckButton")
        .method<&FScrollbar::set_timer_state, set_timer_state>("set-timer-state")
        .override<pointer_press>("pointer-press")
        .override<pointer_motion>("pointer-motion")
        .override<pointer_release>("pointer-release");
}

}  // namespace vorn
