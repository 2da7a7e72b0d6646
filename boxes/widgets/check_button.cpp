#include "boxes/widgets/check_button.h"

#include "boxes/core/defaults.h"
#include "boxes/core/font_graphic.h"
#include "boxes/widgets/action.h"
#include "gui/graphic_context.h"

namespace vorn {

static void init_square(CheckButtonGraphic* self, int state) {
    self->SimpleGraphic::init();
    self->state = state;
}

static Values<int, int> layout_square(CheckButtonGraphic* self) {
    const FFont* font = get_font(self);
    const int side = font->ascent + font->descent;
    return {side, side};
}

static void draw_square(CheckButtonGraphic* self, GraphicContext* gc) {
    const FFont* font = get_font(self);
    const int near = font->descent / 2;
    const int far = (font->ascent + font->descent) / 2 * 2 - near;
    gc->draw_bevel_rect(near, near, far, far, self->state ? "sunken"_sym : "raised"_sym, 2, gray);
}

void set_indicator_state(CheckButtonGraphic* self, int state) {
    if (std::exchange(self->state, state) != state) self->invalidate();
}

static void init(CheckButton* self, Key<Graphic*> label, Key<Action*> action, Key<int> value, Rest rest) {
    self->Table::init("cell-border-width"_key = 0, "cell-margin"_key = 0, "spacing"_key = 2, rest);
    self->callback = action_or_none(action);
    self->state = self->initial_state = value.value();
    self->graphic = make<CheckButtonGraphic>(self->state);
    self->add_object(self->graphic, 0, 0);
    self->add_object(label.value(), 0, 1);
}

static void on_root_connection(CheckButton* self) { self->input->join_input_box(); }

static void change_state(CheckButton* self, int state) {
    self->state = state;
    self->graphic->set_state(state);
    self->invalidate();
}

static void pointer_press(CheckButton* self, PointerEvent*) {
    change_state(self, !self->state);
    self->input->commit_unless_boxed();
}

static Any commit(CheckButton* self) {
    (*self->callback)(self);
    return self->state;
}

static void reset(CheckButton* self) { change_state(self, self->initial_state); }

static Any get_value(CheckButton* self) { return self->state; }

void declare_check_button() {
    Class<"CheckButtonGraphic", CheckButtonGraphic, SimpleGraphic>()
        .field("state", &CheckButtonGraphic::state)
        .init<init_square>()
        .override<draw_square>("draw")
        .override<layout_square>("layout")
        .method<&CheckButtonGraphic::set_state, set_indicator_state>("set-state");

    Class<"CheckButton", CheckButton, Table>()
        .base(&CheckButton::input)
        .field("graphic", &CheckButton::graphic)
        .field("state", &CheckButton::state)
        .field("initial-state", &CheckButton::initial_state)
        .field("callback", &CheckButton::callback)
        .init<init>()
        .override<on_root_connection>("on-root-connection")
        .override<pointer_press>("pointer-press")
        .override<commit>("commit")
        .override<reset>("reset")
        .override<get_value>("get-value");
}

}  // namespace vorn
