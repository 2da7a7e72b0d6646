#include "boxes/widgets/button.h"

#include "boxes/core/frame.h"
#include "boxes/core/view.h"
#include "boxes/widgets/action.h"
#include "gui/color.h"

namespace vorn {

constexpr int tooltip_delay = 1000;  // milliseconds
constexpr int tooltip_gap = 4;       // below the button

static void init_click_box(ClickBox* self, Graphic* content, Action* action) {
    self->Table::init();
    self->add_object(content, 0, 0);
    self->thunk = action;
}

static void press_click_box(ClickBox* self, PointerEvent*) { (*self->thunk)(self); }

static void init(Button* self, Key<Graphic*> label, Key<Action*> action, Key<Graphic*> tooltip, Rest rest) {
    self->Table::init("cell-border-width"_key = 2, "cell-border-style"_key = "raised"_sym, "spacing"_key = 2,
                      "cell-margin"_key = 2, "font-bold?"_key = true, rest);
    self->add_object(label.value(), 0, 0);
    if (tooltip.value()) {
        self->tooltip = true;
        self->set_one_property("tooltip"_sym, tooltip.value());
    }
    self->thunk = action_or_none(action);
}

static bool has_key_focus(Button* self) {
    const View* window = get_view(self);
    return window && window->focus && same_object(window->keyboard_focus, self);
}

static void update(Button* self) {
    const bool is_down = self->entered && self->active;
    self->set_one_property("cell-border-style"_sym, is_down               ? "sunken"_sym
                                                    : has_key_focus(self) ? "black"_sym
                                                                          : "raised"_sym);
    self->invalidate();
}

static void show_key_focus(Button* self, WindowEvent*) { self->update(); }

static void key_press(Button* self, KeyEvent* event) {
    if (event->key == '\r' || event->key == ' ') (*self->thunk)(self);
}

static void enter(Button* self, WindowEvent*) {
    if (self->tooltip && !self->active && !self->tooltip_pending) {
        self->set_one_property("tooltip-state"_sym, self->set_timer(tooltip_delay));
        self->tooltip_pending = true;
    }
    self->entered = true;
    self->update();
}

static void leave(Button* self, WindowEvent*) {
    if (self->tooltip_pending) self->cancel_tooltip();
    self->entered = false;
    self->update();
}

static void pointer_press(Button* self, PointerEvent*) {
    if (self->tooltip_pending) self->cancel_tooltip();
    self->active = true;
    self->update();
}

static void pointer_release(Button* self, PointerEvent*) {
    const bool was_down = self->entered && self->active;
    self->active = false;
    self->update();
    if (was_down) (*self->thunk)(self);
}

static void show_tooltip(Button* self) {
    FColor* pale_yellow = FAllocColor(65280, 65280, 52992);
    auto* content = make<Frame>(self->get_property_local("tooltip"_sym), "margin"_key = 2,
                                "border-width"_key = 1, "border-style"_key = "black"_sym);
    auto* window = make<View>(content, get_view(self), "window-type"_key = FMenuWindow,
                              "decorate?"_key = false, "background"_key = pale_yellow);
    self->set_one_property("tooltip-state"_sym, window);

    const auto [x, y] = screen_coordinates(self, self->width / 2,
                                           self->rectangular_get_height() + self->inset() + tooltip_gap);
    window->set_position("x"_key = x, "y"_key = y);
    window->show();
}

static Graphic* timer(Button* self) {
    if (self->tooltip_pending) show_tooltip(self);
    return nullptr;
}

static void cancel_tooltip(Button* self) {
    const Any state = self->get_property_local("tooltip-state"_sym);
    if (state.is<Word>()) cancel_timer(state.as<Word>());
    if (state.is<View*>()) state.as<View*>()->destroy();
    self->remove_property("tooltip-state"_sym);
    self->tooltip_pending = false;
}

void declare_buttons() {
    Class<"ClickBox", ClickBox, Table>()
        .base(&ClickBox::events)
        .field("thunk", &ClickBox::thunk)
        .init<init_click_box>()
        .override<press_click_box>("pointer-press");

    Class<"Button", Button, Table>()
        .base(&Button::events)
        .field("thunk", &Button::thunk)
        .bit("entered", BIT(entered))
        .bit("active", BIT(active))
        .bit("tooltip", BIT(tooltip))
        .bit("tooltip-pending", BIT(tooltip_pending))
        .init<init>()
        .override<timer>("timer")
        .method<&Button::update, update>("update")
        .method<&Button::cancel_tooltip, cancel_tooltip>("cancel-tooltip")
        .override<enter>("enter")
        .override<leave>("leave")
        .override<pointer_press>("pointer-press")
        .override<pointer_release>("pointer-release")
        .override<show_key_focus>("key-focus-in")
        .override<show_key_focus>("key-focus-out")
        .override<key_press>("key-press");
}

}  // namespace vorn
