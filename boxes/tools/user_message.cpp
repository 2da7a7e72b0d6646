#include "boxes/tools/user_message.h"

#include "boxes/core/view.h"
#include "boxes/documents/layout_forms.h"
#include "boxes/widgets/button.h"
#include "boxes/widgets/popup.h"

namespace vorn {

void user_message_body(Text* message) {
    auto* close =
        make<Button>("label"_key = obj_to_graphic("Close"_text), "action"_key = modal_loop_exit("close"_sym));
    Graphic* box = spaced_vbox(message, center(close));
    box->set_property("font-bold?"_key = true, "margin"_key = 10);
    popup(box);
}

void declare_user_message() { define(user_message, "user-message"); }

}  // namespace vorn
