#include "boxes/tools/user_message.h"

#include "boxes/core/view.h"
#include "boxes/text/verbatim.h"
#include "boxes/tools/error_dialog.h"
#include "boxes/tools/tool_windows.h"
#include "boxes/widgets/popup.h"

namespace vorn {

// Only measured: the popup shows its contents in a window of its own. Close is to have the keyboard, so that
// Return or Space dismisses the message.
static View* trial_dialog(Graphic* message) {
    Graphic* close = labelled_button("Close"_text, modal_loop_exit("close"_sym));
    Graphic* box = spaced_vbox(message, center(close));
    box->set_property("font-bold?"_key = true, "margin"_key = 10);
    auto* trial = make<View>(box, focus_view(), "center?"_key = true);
    trial->request_key_focus(close);
    return trial;
}

// A long message would make the popup larger than the screen, so it is fitted as an error's is.
void user_message_body(Text* message) {
    auto* text = make<Verbatim>(message);
    const FittedDialog fitted = fitting_dialog(text, focus_view(), trial_dialog);
    if (fitted.is_scrolled) write_whole_on_console(text);
    Graphic* box = fitted.dialog->children;
    fitted.dialog->discard();
    popup(box, "key-focus"_key = cast<Graphic>(fitted.dialog->keyboard_focus));
}

void declare_user_message() { define(user_message, "user-message"); }

}  // namespace vorn
