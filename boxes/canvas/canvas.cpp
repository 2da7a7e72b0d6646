#include "boxes/canvas/canvas.h"

#include <algorithm>

#include "boxes/canvas/canvas_text.h"
#include "boxes/canvas/drawing_tools.h"
#include "boxes/canvas/selected_box.h"
#include "boxes/canvas/toolbar.h"
#include "boxes/core/defaults.h"
#include "boxes/core/source_buffer.h"
#include "boxes/core/view.h"
#include "boxes/widgets/markers.h"
#include "kernel/examiner.h"
#include "kernel/format.h"
#include "kernel/name_space.h"
#include "kernel/string_buffer.h"

namespace vorn {

static void init_canvas(Canvas* self, int width, int height, Rest rest) {
    self->Frame::init(rest);
    self->set_property("width"_key = width, "height"_key = height);
}

static Graphic* add_item(Canvas* self, Graphic* item, int x, int y, Key<int>) {
    Graphic* child = self->append_object(item);
    child->set_position("x"_key = x, "y"_key = y);
    return child;
}

// The editor

static void init(EditCanvas* self, int width, int height, Key<int> editable, Key<Any> draw_color,
                 Key<Any> fill_color, Rest rest) {
    self->font_family = "serif"_text;
    self->font_size = 24;
    self->bullet = make<ListItemMarker>();
    self->indent = 20;
    self->Canvas::init(width, height, rest);
    self->editable = editable.value_or(true);
    self->fill_color = fill_color.value_or(red);
    self->draw_color = draw_color.value_or(black);
    self->set_property("canvas"_key = self);
}

static Graphic* add_wrapped_item(EditCanvas* self, Graphic* item, int x, int y,
                                 Key<int, "selected?"> selected) {
    auto* text_box = try_cast<CanvasTextBox>(item);
    SelectedBox* box = text_box ? make<SelectedTextBox>(self, text_box, selected.value())
                                : make<SelectedBox>(self, item, selected.value());
    return self->add_item.of<Canvas>(box, x, y, selected);
}

// A bullet or an indent narrows the paragraph's text, which may wrap to more lines.
static void keep_paragraph_on_canvas(EditCanvas* self) {
    keep_text_on_canvas(self, self->active_text_element->parent);
}

static void toggle_bullet(EditCanvas* self) {
    if (!self->active_text_element) return;
    self->active_text_element->toggle_bullet();
    keep_paragraph_on_canvas(self);
}

static void increase_indent(EditCanvas* self) {
    if (!self->active_text_element) return;
    self->active_text_element->increase_indent(self->indent);
    keep_paragraph_on_canvas(self);
}

static void decrease_indent(EditCanvas* self) {
    if (self->active_text_element) self->active_text_element->decrease_indent(self->indent);
}

static void key_press(EditCanvas* self, KeyEvent* event) {
    if (is_erasing_key(event->key)) self->container->delete_selection();
}

// Dragging out an object or a selection

// A new object can be drawn on top of others.
static Graphic* pick(EditCanvas* self, WindowEvent* event) {
    if (!self->editable || get_toolbar_mode(self) == "select"_sym) return self->pick.of<Canvas>(event);
    event->hit = whole_object(self);
    return self;
}

static Values<int, int> force_square(EditCanvas* self, Symbol* mode, int x, int y) {
    if (is_one_of(mode, "select"_sym, "line"_sym)) return {x, y};
    const int side = std::max(x - self->startx, y - self->starty);
    return {self->startx + side, self->starty + side};
}

static Values<int, int> end_of_drag(EditCanvas* self, const PointerEvent* event) {
    if (!(event->state & FShift)) return {event->x, event->y};
    return self->force_square(get_toolbar_mode(self).as<Symbol*>(), event->x, event->y);
}

static void pointer_press(EditCanvas* self, PointerEvent* event) {
    if (!self->editable) return;
    request_key_focus(self);
    if (!(event->state & FShift)) self->container->clear_selection();
    self->startx = self->currentx = event->x;
    self->starty = self->currenty = event->y;
    take_up_tool(self, get_toolbar_mode(self));
}

static void pointer_motion(EditCanvas* self, PointerEvent* event) {
    if (!self->editable || !self->drag_action) return;
    const auto [x, y] = end_of_drag(self, event);
    (*self->drag_action)(self, self, x, y);
}

static void select_once(Graphic* graphic) {
    if (auto* dragee = try_cast<Dragee>(graphic); dragee && !dragee->is_selected) dragee->select();
}

static bool spans(int from, int to, int position, int length) {
    return position > std::min(from, to) - half_knob_size && position + length < std::max(from, to);
}

static void select_enclosed(EditCanvas* self, int x, int y) {
    toggle_rectangle_outline(self, self);
    for (Graphic* child : self->each_child())
        if (spans(self->startx, x, child->x, child->graphic_get_width()) &&
            spans(self->starty, y, child->y, child->graphic_get_height()))
            select_once(child);
}

// A text box made near the right or the bottom edge would run off the canvas, where its text could be neither
// seen nor edited. So it moves in until its text is as wide on the canvas as it asks to be, with the frame
// that is drawn around it while it is selected, and all of its first line shows. Its height is known once it
// is laid out, as the canvas will lay it out.
static int left_on_canvas(EditCanvas* self, Graphic* text_box, int left) {
    const int framed_width = text_box->local_property<int>("width"_sym) + knob_size;
    const int room = self->get_property("width"_sym).as<int>() - framed_width;
    return std::max(0, std::min(left, room));
}

static void keep_on_canvas(EditCanvas* self, Graphic* placed) {
    placed->graphic_request_width();
    placed->graphic_set_width(placed->graphic_min_width);
    placed->graphic_stretch_vertical(0);
    const int room = self->get_property("height"_sym).as<int>() - placed->graphic_get_height();
    if (placed->y > room) placed->set_position("y"_key = std::max(0, room));
}

void keep_text_on_canvas(EditCanvas* self, Graphic* text_box) {
    Graphic* placed = text_box ? text_box->parent : nullptr;
    if (placed && placed->parent == self) keep_on_canvas(self, placed);
}

static void create_object(EditCanvas* self, int x, int y) {
    int left = std::min(self->startx, x);
    const int top = std::min(self->starty, y);
    Graphic* object = (*self->release_action)(self, self, x - self->startx, y - self->starty);
    if (!object) return;
    const bool is_text = is_a<CanvasTextBox>(object);
    if (is_text) left = left_on_canvas(self, object, left);
    Graphic* placed = self->add_item(object, left, top, "selected?"_key = true);
    if (is_text) keep_on_canvas(self, placed);
    select_once(placed);
}

static void finish_drag(EditCanvas* self, const PointerEvent* event) {
    const Any mode = get_toolbar_mode(self);
    const bool is_click = event->x == self->startx && event->y == self->starty;
    if (is_click && mode != "text"_sym) return;
    const auto [x, y] = end_of_drag(self, event);
    mode == "select"_sym ? select_enclosed(self, x, y) : create_object(self, x, y);
}

static void pointer_release(EditCanvas* self, PointerEvent* event) {
    if (!self->editable || !self->drag_action) return;
    self->drag_action = nullptr;
    try_finally([&] { finish_drag(self, event); }, [&] { reset_toolbar_mode(self); });
}

// Moving an object

static bool will_accept_drop(EditCanvas*, Type* type, int, int) {
    return type && subclass_of(type, type_of<Dragee*>()) >= 0;
}

static void accept_drop(EditCanvas* self, Any data, int x, int y) {
    auto* box = data.try_as<SelectedBox*>();
    if (!box) return;
    const auto [x_offset, y_offset] = box->dragee->get_mouse_offset();
    box->dragee->reparent(self);
    box->canvas = self;
    box->set_position("x"_key = x + x_offset, "y"_key = y + y_offset);
}

// Saving

static SourceBuffer* source_of_empty_canvas(EditCanvas* self) {
    auto* source = make<SourceBuffer>("EditCanvas"_sym, self->get_property("width"_sym),
                                      self->get_property("height"_sym));
    source->maybe_put_property(self, "background"_sym);
    source->put_keyword("draw-color"_sym, self->draw_color);
    source->put_keyword("fill-color"_sym, self->fill_color);
    source->maybe_put_properties(self, "font-size"_sym, "font-family"_sym, "font-bold?"_sym,
                                 "font-italic?"_sym);
    return source;
}

static Any source_of_item(Graphic* child) {
    auto* box = try_cast<SelectedBox>(child);
    return box ? box->canvas_child_source() : vorn_source(child);
}

static Any source_of_drawing(EditCanvas* self) {
    Symbol* name = "c"_sym;
    auto* variable = make<ParsedInfix>(infix_colon(), name, "EditCanvas"_sym);
    auto* source = make<SourceBuffer>(
        "let"_sym, make<ParsedInfix>(infix_equal(), variable, source_of_empty_canvas(self)));
    auto* add_item = make<ParsedInfix>(infix_dot(), name, "add-item"_sym);
    for (Graphic* child : self->each_child())
        source->put(make<SourceBuffer>(add_item, source_of_item(child), child->x, child->y));
    source->put(name);
    return source;
}

// Some objects have no source form, and that must come out before the old file is lost.
static void save_in(EditCanvas* self, Any file) {
    Text* source = build_text([&](StringBuffer* buffer) { write(self->vorn_source(), buffer->output); });
    OutputPort* port = write_open(file);
    try_finally([&] { port->WriteText(source); }, [&] { port->Close(); });
}

void declare_canvas() {
    Class<"Canvas", Canvas, Frame>().init<init_canvas>().method<&Canvas::add_item, add_item>("add-item");
    Class<"EditCanvas", EditCanvas, Canvas>()
        .base(&EditCanvas::events)
        .base(&EditCanvas::container)
        .base(&EditCanvas::target)
        .field("draw-color", &EditCanvas::draw_color)
        .field("fill-color", &EditCanvas::fill_color)
        .field("font-family", &EditCanvas::font_family)
        .field("font-size", &EditCanvas::font_size)
        .field("font-bold?", &EditCanvas::font_bold)
        .field("font-italic?", &EditCanvas::font_italic)
        .field("bullet", &EditCanvas::bullet)
        .field("indent", &EditCanvas::indent)
        .field("active-text-element", &EditCanvas::active_text_element)
        .field("startx", &EditCanvas::startx)
        .field("starty", &EditCanvas::starty)
        .field("currentx", &EditCanvas::currentx)
        .field("currenty", &EditCanvas::currenty)
        .field("dragFlags", &EditCanvas::dragFlags)
        .field("dragl", &EditCanvas::dragl)
        .field("dragt", &EditCanvas::dragt)
        .field("dragr", &EditCanvas::dragr)
        .field("dragb", &EditCanvas::dragb)
        .bit("editable?", BIT(editable))
        .field("drag-action", &EditCanvas::drag_action)
        .field("release-action", &EditCanvas::release_action)
        .init<init>()
        .override<pick>("pick")
        .override<source_of_drawing>("vorn-source")
        .override<add_wrapped_item>("add-item")
        .method<&EditCanvas::toggle_bullet, toggle_bullet>("toggle-bullet")
        .method<&EditCanvas::increase_indent, increase_indent>("increase-indent")
        .method<&EditCanvas::decrease_indent, decrease_indent>("decrease-indent")
        .method<&EditCanvas::force_square, force_square>("force-square")
        .method<&EditCanvas::save_in, save_in>("save-in")
        .override<pointer_press>("pointer-press")
        .override<pointer_motion>("pointer-motion")
        .override<pointer_release>("pointer-release")
        .override<key_press>("key-press")
        .override<will_accept_drop>("will-accept-drop?")
        .override<accept_drop>("accept-drop");
}

}  // namespace vorn
