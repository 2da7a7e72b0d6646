#include "boxes/tools/user_message.h"

#include "boxes/tools/tool_windows.h"
#include "boxes/widgets/popup.h"

namespace vorn {

void user_message_body(Text* message) {
    Graphic* close = labelled_button("Close"_text, modal_loop_exit("close"_sym));
    Graphic* box = spaced_vbox(message, center(close));
    box->set_property("font-bold?"_key = true, "margin"_key = 10);
    popup(box);
}

void declare_user_message() { define(user_message, "user-message"); }

}  // namespace vorn
