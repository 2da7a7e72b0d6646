#include "boxes/canvas/selected_box.h"

#include <cstdlib>

#include "boxes/canvas/canvas.h"
#include "boxes/canvas/canvas_text.h"
#include "boxes/canvas/shapes.h"
#include "boxes/core/defaults.h"
#include "boxes/core/rubber_band.h"
#include "boxes/core/view.h"
#include "gui/graphic_context.h"
#include "kernel/examiner.h"

namespace vorn {

static void init(SelectedBox* self, EditCanvas* canvas, Graphic* object, int) {
    self->RectangularGraphic::init();
    self->dragee->Dragee::init();
    self->canvas = canvas;
    self->append_object(object)->set_position("x"_key = half_knob_size, "y"_key = half_knob_size);
}

// A shape's `width` may be negative, and its layout knows what that means.
static void request_width(SelectedBox* self) {
    Graphic* object = self->object();
    object->graphic_request_width();
    const int natural = object->graphic_min_width;
    self->min_width =
        knob_size + (is_a<CanvasObject>(object) ? natural : object->local_property("width"_sym, natural));
    self->h_stretch = 0;
}

static void set_width(SelectedBox* self, int width) {
    Graphic* object = self->object();
    object->graphic_set_width(width - knob_size);
    self->ascent = object->min_f_ascent + half_knob_size;
    self->descent = object->graphic_get_min_height() - object->min_f_ascent + half_knob_size;
}

// The first press selects; only after that does the object hear of the pointer.
static Graphic* pick(SelectedBox* self, WindowEvent* event) {
    if (self->dragee->is_selected &&
        (!self->canvas->editable || self->object()->contains_point(event->x, event->y)))
        return self->pick.of<RectangularGraphic>(event);
    event->hit = whole_object(self);
    return self;
}

static void move_object(SelectedBox* self, int dx, int dy) {
    self->set_position("x"_key = self->x + dx, "y"_key = self->y + dy);
}

static Any canvas_child_source(SelectedBox* self) { return vorn_source(self->object()); }

// Knobs

// Where knobs overlap, the earlier one is hit.
constexpr int knobs[] = {left_edge,  left_edge | top_edge,     top_edge,    right_edge | top_edge,
                         right_edge, right_edge | bottom_edge, bottom_edge, left_edge | bottom_edge};

static Values<int, int> corner_of_knob(SelectedBox* self, int edges) {
    const auto along = [=](int length, Edge near, Edge far) {
        return edges & near ? 0 : edges & far ? length - knob_size : length / 2 - half_knob_size;
    };
    return {along(self->rectangular_get_width(), left_edge, right_edge),
            along(self->rectangular_get_height(), top_edge, bottom_edge)};
}

static void draw_knobs(SelectedBox* self, GraphicContext* gc) {
    for (int knob : knobs) {
        const auto [x, y] = corner_of_knob(self, knob);
        gc->fill_rect(x, y, x + knob_size, y + knob_size, black);
    }
}

static void draw(SelectedBox* self, GraphicContext* gc) {
    if (self->dragee->is_selected) self->draw_knobs(gc);
}

static int inside_knob(SelectedBox*, int x, int y, int knob_x, int knob_y) {
    return knob_x <= x && x <= knob_x + knob_size && knob_y <= y && y <= knob_y + knob_size;
}

static int which_knob(SelectedBox* self, int x, int y) {
    for (int knob : knobs) {
        const auto [knob_x, knob_y] = corner_of_knob(self, knob);
        if (self->inside_knob(x, y, knob_x, knob_y)) return knob;
    }
    return 0;
}

// Resizing

static void toggle_outline(SelectedBox* self) {
    const EditCanvas* canvas = self->canvas;
    rubberband_rectangle(self, canvas->dragl, canvas->dragt, canvas->dragr, canvas->dragb);
}

static void update_drag(SelectedBox*, EditCanvas* canvas, int dx, int dy) {
    if (canvas->dragFlags & left_edge) canvas->dragl += dx;
    if (canvas->dragFlags & top_edge) canvas->dragt += dy;
    if (canvas->dragFlags & right_edge) canvas->dragr += dx;
    if (canvas->dragFlags & bottom_edge) canvas->dragb += dy;
}

static void follow_pointer(SelectedBox* self, const PointerEvent* event) {
    EditCanvas* canvas = self->canvas;
    self->update_drag(canvas, event->x - canvas->currentx, event->y - canvas->currenty);
    canvas->currentx = event->x;
    canvas->currenty = event->y;
}

// A line keeps its direction, and a level one stays level although its box is not flat.
static void resize_object(SelectedBox* self, Symbol* side, int old_box_length, int box_length) {
    Graphic* object = self->object();
    int length = box_length - knob_size;
    if (is_a<Line>(object)) {
        const int old_length = object->local_property<int>(side);
        const int growth = box_length - old_box_length;
        length = old_length < 0 ? old_length - growth : old_length + growth;
    } else if (!is_a<CanvasObject>(object)) {
        length = std::abs(length);
    }
    object->set_one_property(side, length);
}

static void pointer_press(SelectedBox* self, PointerEvent* event) {
    request_key_focus(self);
    EditCanvas* canvas = self->canvas;
    if (!self->dragee->is_selected) {
        canvas->dragFlags = 0;
        return self->dragee->pointer_press.of<Dragee>(event);
    }
    canvas->dragFlags = self->which_knob(event->x, event->y);
    if (!canvas->dragFlags) return;
    canvas->currentx = event->x;
    canvas->currenty = event->y;
    canvas->dragl = canvas->dragt = 0;
    canvas->dragr = self->rectangular_get_width();
    canvas->dragb = self->rectangular_get_height();
    toggle_outline(self);
}

static void pointer_motion(SelectedBox* self, PointerEvent* event) {
    if (!self->canvas->dragFlags) return;
    toggle_outline(self);
    follow_pointer(self, event);
    toggle_outline(self);
}

static void pointer_release(SelectedBox* self, PointerEvent* event) {
    EditCanvas* canvas = self->canvas;
    if (!canvas->dragFlags) return;
    toggle_outline(self);
    follow_pointer(self, event);
    canvas->dragFlags = 0;
    self->move_object(canvas->dragl, canvas->dragt);
    resize_object(self, "width"_sym, self->rectangular_get_width(), canvas->dragr - canvas->dragl);
    resize_object(self, "height"_sym, self->rectangular_get_height(), canvas->dragb - canvas->dragt);
    self->object()->invalidate_layout();
    // Text narrowed by a knob wraps to more lines.
    if (is_a<CanvasTextBox>(self->object())) keep_text_on_canvas(canvas, self->object());
}

static bool can_drag(SelectedBox* self, int, int) { return !self->canvas->dragFlags; }
static void key_press(SelectedBox* self, KeyEvent* event) { self->canvas->events->key_press(event); }
static void show_selection_change(SelectedBox* self) { self->invalidate(); }
static void on_delete(SelectedBox* self) { self->canvas->remove_object(self); }

// Around text

static void init_for_text(SelectedTextBox* self, EditCanvas* canvas, CanvasTextBox* text_box, int selected) {
    self->SelectedBox::init(canvas, text_box, selected);
}

static void draw_text_frame(SelectedTextBox* self, GraphicContext* gc) {
    if (!self->dragee->is_selected) return;
    const int right = self->rectangular_get_width();
    const int bottom = self->rectangular_get_height();
    gc->draw_line(0, 0, right, 0, gray, knob_size);
    gc->draw_line(right, 0, right, bottom, gray, knob_size);
    gc->draw_line(right, bottom, 0, bottom, gray, knob_size);
    gc->draw_line(0, bottom, 0, 0, gray, knob_size);
    if (self->shows_knobs) self->draw_knobs(gc);
}

static int which_text_knob(SelectedTextBox* self, int x, int y) {
    return self->shows_knobs ? self->which_knob.of<SelectedBox>(x, y) : 0;
}

static void press_text_frame(SelectedTextBox* self, PointerEvent* event) {
    if (self->dragee->is_selected && !self->shows_knobs) {
        self->shows_knobs = true;
        self->invalidate();
    }
    self->dragee->pointer_press.of<SelectedBox>(event);
}

void declare_selected_box() {
    define_constant("knob-size", knob_size);
    define_constant("half-knob-size", half_knob_size);
    Class<"SelectedBox", SelectedBox, RectangularGraphic>()
        .base(&SelectedBox::dragee)
        .field("canvas", &SelectedBox::canvas)
        .init<init>()
        .override<draw>("draw")
        .override<pick>("pick")
        .override<request_width>("rectangular-request-width")
        .override<set_width>("rectangular-set-width")
        .method<&SelectedBox::move_object, move_object>("move-object")
        .method<&SelectedBox::draw_knobs, draw_knobs>("draw-knobs")
        .method<&SelectedBox::inside_knob, inside_knob>("inside-knob")
        .method<&SelectedBox::which_knob, which_knob>("which-knob")
        .method<&SelectedBox::update_drag, update_drag>("update-drag")
        .method<&SelectedBox::canvas_child_source, canvas_child_source>("canvas-child-source")
        .override<pointer_press>("pointer-press")
        .override<pointer_motion>("pointer-motion")
        .override<pointer_release>("pointer-release")
        .override<key_press>("key-press")
        .override<show_selection_change>("on-select")
        .override<on_delete>("on-delete")
        .override<show_selection_change>("on-deselect")
        .override<can_drag>("can-drag?");
    Class<"SelectedTextBox", SelectedTextBox, SelectedBox>()
        .bit("draw-knobs?", BIT(shows_knobs))
        .init<init_for_text>()
        .override<draw_text_frame>("draw")
        .override<which_text_knob>("which-knob")
        .override<press_text_frame>("pointer-press");
}

}  // namespace vorn
