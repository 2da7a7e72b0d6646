#include "boxes/canvas/toolbar.h"

#include "boxes/canvas/canvas.h"
#include "boxes/core/defaults.h"

namespace vorn {

// Buttons

static void init_button(ToolbarButton* self, Key<Graphic*> label, Key<Action*> action) {
    self->Button::init("label"_key = label, "action"_key = action);
}

static void update(ToolbarButton* self) {
    const bool is_down = self->is_selected() || (self->entered && self->active);
    self->set_property("cell-border-style"_key = is_down ? "sunken"_sym : "raised"_sym);
    self->invalidate();
}

template <bool selected>
static void set_selected(ToolbarButton* self) {
    self->select_bit = selected;
    self->update();
}

static int is_selected(ToolbarButton* self) { return self->select_bit; }

static void press_button(ToolbarButton* self, PointerEvent*) {
    self->active = true;
    if (self->thunk) (*self->thunk)(self);
    self->update();
}

static void release_button(ToolbarButton* self, PointerEvent*) {
    self->active = false;
    self->update();
}

static void init_radio_button(ToolbarRadioButton* self, Toolbar* toolbar, Graphic* label, Any mode,
                              Key<int> selected) {
    Action* choose = closure([=](Any pressed) { toolbar->button_selected(self, pressed.as<Graphic*>()); });
    self->ToolbarButton::init("label"_key = label, "action"_key = choose);
    self->mode = mode;
    if (selected.value()) self->select();
}

static void release_radio_button(ToolbarRadioButton* self, PointerEvent* event) {
    if (self->entered) self->select_bit = true;
    release_button(self, event);
}

// The bar

static void init(Toolbar* self, EditCanvas* tool, Symbol* orientation) {
    self->Table::init("cell-border-width"_key = 0, "border-width"_key = 2, "spacing"_key = 2,
                      "cell-margin"_key = 2);
    self->tool = tool;
    self->vertical = orientation == "vertical"_sym;
}

static void add_button(Toolbar* self, ToolbarButton* button) {
    if (button->is_selected()) self->reset = self->selected = cast<ToolbarRadioButton>(button);
    if (self->vertical)
        self->add_object(button, self->nrows, 0);
    else
        self->add_object(button, 0, self->ncols);
}

static void button_selected(Toolbar* self, ToolbarButton* button, Graphic*) {
    if (self->selected) self->selected->unselect();
    button->select();
    self->selected = cast<ToolbarRadioButton>(button);
}

static Toolbar* toolbar_of(Graphic* graphic) { return graphic->property<Toolbar*>("tool-bar"_sym); }

Any get_toolbar_mode_body(Graphic* graphic) {
    Toolbar* toolbar = toolbar_of(graphic);
    return toolbar && toolbar->selected ? toolbar->selected->mode : "select"_sym;
}

void reset_toolbar_mode_body(Graphic* graphic) {
    if (Toolbar* toolbar = toolbar_of(graphic); toolbar && toolbar->reset)
        toolbar->button_selected(toolbar->reset, nullptr);
}

// The usual bar

static void add_mode(Toolbar* toolbar, Text* label, Symbol* mode) {
    toolbar->add_button(make<ToolbarRadioButton>(toolbar, obj_to_graphic(label), mode,
                                                 "selected?"_key = mode == "select"_sym));
}

template <auto command>
static void add_command(Toolbar* toolbar, Text* label) {
    Action* action = closure([=](Any) { (toolbar->property<EditCanvas*>("canvas"_sym)->*command)(); });
    toolbar->add_button(make<ToolbarButton>("label"_key = obj_to_graphic(label), "action"_key = action));
}

static Toolbar* make_toolbar(EditCanvas* canvas) {
    auto* toolbar = make<Toolbar>(canvas, "horizontal"_sym);
    add_mode(toolbar, "Select"_text, "select"_sym);
    add_mode(toolbar, "Rectangle"_text, "rectangle"_sym);
    add_mode(toolbar, "Circle"_text, "circle"_sym);
    add_mode(toolbar, "Line"_text, "line"_sym);
    add_mode(toolbar, "Text"_text, "text"_sym);
    add_mode(toolbar, "Embed"_text, "embed"_sym);
    add_command<&EditCanvas::toggle_bullet>(toolbar, "Bullets"_text);
    add_command<&EditCanvas::decrease_indent>(toolbar, "<--"_text);
    add_command<&EditCanvas::increase_indent>(toolbar, "-->"_text);
    toolbar->set_property("background"_key = gray, "canvas"_key = canvas);
    return toolbar;
}

void declare_toolbar() {
    Class<"ToolbarButton", ToolbarButton, Button>()
        .bit("select-bit", BIT(select_bit))
        .init<init_button>()
        .override<update>("update")
        .method<&ToolbarButton::select, set_selected<true>>("select")
        .method<&ToolbarButton::unselect, set_selected<false>>("unselect")
        .method<&ToolbarButton::is_selected, is_selected>("selected?")
        .override<press_button>("pointer-press")
        .override<release_button>("pointer-release");
    Class<"ToolbarRadioButton", ToolbarRadioButton, ToolbarButton>()
        .field("mode", &ToolbarRadioButton::mode)
        .init<init_radio_button>()
        .override<release_radio_button>("pointer-release");
    Class<"Toolbar", Toolbar, Table>()
        .field("tool", &Toolbar::tool)
        .field("selected", &Toolbar::selected)
        .bit("vertical?", BIT(vertical))
        .field("reset", &Toolbar::reset)
        .init<init>()
        .method<&Toolbar::add_button, add_button>("add-button")
        .method<&Toolbar::button_selected, button_selected>("button-selected");
    define(get_toolbar_mode, "get-toolbar-mode");
    define(reset_toolbar_mode, "reset-toolbar-mode");
    define<make_toolbar>("make-toolbar");
}

}  // namespace vorn
