#include "boxes/widgets/radio_buttons.h"

#include "boxes/core/defaults.h"
#include "boxes/core/utilities.h"
#include "boxes/text/verbatim.h"
#include "boxes/widgets/action.h"
#include "gui/graphic_context.h"

namespace vorn {

static void init_diamond(RadioButtonGraphic* self, int state) { self->CheckButtonGraphic::init(state); }

// The button that is on is filled dark as well: on a panel of the same grey, the bevel alone hardly tells the
// two states apart.
static void draw_diamond(RadioButtonGraphic* self, GraphicContext* gc) {
    constexpr int rim = 3;
    const int middle = self->width / 2;
    const int end = 2 * middle;
    gray->Alloc3DColors();
    gc->fill_polygon(self->state ? gray->dk3D : gray->lt3D, 0, middle, end, middle, middle, 0);
    gc->fill_polygon(self->state ? gray->lt3D : gray->dk3D, 0, middle, middle, end, end, middle);
    gc->fill_polygon(self->state ? gray->dk3D : gray, middle, rim, rim, middle, middle, end - rim, end - rim,
                     middle);
}

static void init_button(RadioButton* self, Key<Graphic*> label, Key<Any> value, Key<Action*> action,
                        Key<int> pressed) {
    self->Hbox::init("cell-border-width"_key = 0, "cell-margin"_key = 0, "spacing"_key = 2);
    self->graphic = make<RadioButtonGraphic>(pressed.value());
    self->initial_state = pressed.value();
    self->tag = value.value();
    self->callback = action_or_none(action);
    self->append_object(self->graphic);
    self->append_object(label.value() ? label.value() : self->tag.as<Graphic*>());
}

static RadioButtons* group_of(RadioButton* button) {
    auto* group = button->property<RadioButtons*>("radio-button-group"_sym);
    if (!group) error("RadioButton outside of RadioButtons group");
    return group;
}

// A page that comes back into a window keeps the choice that was made on it.
static void connect_button(RadioButton* self) {
    if (!self->initial_state) return;
    RadioButtons* group = group_of(self);
    if (!group->active) group->active = group->initial_active = self;
    self->graphic->set_state(group->active == self);
}

static void invoke_callback(RadioButton* self) {
    if (self->callback) (*self->callback)(self);
}

static Any get_value(RadioButton* self) { return self->tag; }

static void pointer_press(RadioButton* self, PointerEvent*) { group_of(self)->set_active(self); }

static void init_group(RadioButtons* self, Key<Any> value, Key<Action*> action, Rest rest) {
    self->initial_value = value.value();
    self->Hbox::init(rest, "spacing"_key = 10, "radio-button-group"_key = self);
    self->callback = action_or_none(action);
}

static void connect_group(RadioButtons* self) { self->input->join_input_box(); }

static Graphic* as_radio_button(RadioButtons* group, Graphic* choice) {
    if (is_a<RadioButton>(choice)) return choice;
    auto* shown_value = try_cast<CastVerbatim>(choice);
    if (!shown_value) return make<RadioButton>("label"_key = choice, "value"_key = choice);

    const Any value = shown_value->original_value;
    return make<RadioButton>("label"_key = choice, "value"_key = value,
                             "pressed?"_key = is_equal(value, group->initial_value));
}

static Graphic* append_object(RadioButtons* self, Graphic* choice) {
    return self->append_object.of<Hbox>(as_radio_button(self, choice));
}

static void show_as_active(RadioButtons* group, RadioButton* button) {
    if (group->active) group->active->graphic->set_state(false);
    group->active = button;
    if (button) button->graphic->set_state(true);
}

static void set_active(RadioButtons* self, RadioButton* button) {
    if (button == self->active) return;
    show_as_active(self, button);
    self->input->commit_unless_boxed();
}

// The group's action takes the place of those of its buttons.
static Any commit(RadioButtons* self) {
    RadioButton* chosen = self->active;
    if (!chosen) return nullptr;
    if (self->callback && self->callback != no_action.get())
        (*self->callback)(chosen);
    else
        chosen->invoke_callback();
    return chosen->tag;
}

static void reset(RadioButtons* self) { show_as_active(self, self->initial_active); }

void declare_radio_buttons() {
    Class<"RadioButtonGraphic", RadioButtonGraphic, CheckButtonGraphic>()
        .init<init_diamond>()
        .override<draw_diamond>("draw")
        .override<set_indicator_state>("set-state");

    Class<"RadioButtons", RadioButtons, Hbox>()
        .base(&RadioButtons::input)
        .field("active", &RadioButtons::active)
        .field("initial-active", &RadioButtons::initial_active)
        .field("callback", &RadioButtons::callback)
        .field("initial-value", &RadioButtons::initial_value)
        .init<init_group>()
        .override<connect_group>("on-root-connection")
        .override<append_object>("append-object")
        .method<&RadioButtons::set_active, set_active>("set-active")
        .override<commit>("commit")
        .override<reset>("reset");

    Class<"RadioButton", RadioButton, Hbox>()
        .base(&RadioButton::events)
        .field("graphic", &RadioButton::graphic)
        .field("tag", &RadioButton::tag)
        .field("callback", &RadioButton::callback)
        .field("initial-state", &RadioButton::initial_state)
        .init<init_button>()
        .override<connect_button>("on-root-connection")
        .method<&RadioButton::invoke_callback, invoke_callback>("invoke-callback")
        .method<&RadioButton::get_value, get_value>("get-value")
        .override<pointer_press>("pointer-press");
}

}  // namespace vorn
