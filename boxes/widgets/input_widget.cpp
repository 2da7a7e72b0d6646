#include "boxes/widgets/input_widget.h"

#include "boxes/widgets/input_box.h"

namespace vorn {

static InputBox* get_input_box(InputWidget* self) {
    return cast<Graphic>(self)->property<InputBox*>("input-box"_sym);
}

static Any get_name(InputWidget* self) { return cast<Graphic>(self)->get_property("name"_sym); }

void InputWidget::join_input_box() {
    if (InputBox* box = get_input_box()) box->add_entry(this);
}

void declare_input_widget() {
    Class<"InputWidget", InputWidget, EventHandler>()
        .field("next", &InputWidget::next)
        .abstract<&InputWidget::commit>("commit")
        .abstract<&InputWidget::reset>("reset")
        .abstract<&InputWidget::get_value>("get-value")
        .method<&InputWidget::get_input_box, get_input_box>("get-input-box")
        .method<&InputWidget::get_name, get_name>("get-name");
}

}  // namespace vorn
