#include "boxes/widgets/popup.h"

#include "boxes/core/defaults.h"
#include "boxes/core/view.h"
#include "host/primitives.h"
#include "runtime/files.h"

namespace vorn {

static void cancel(View* window) { window->exit_modal_loop("canceled"_sym); }

Symbol* popup_body(Graphic* contents, Key<View*, "parent-view"> parent, Key<Graphic*, "key-focus"> key_focus,
                   Rest properties) {
    contents->set_property("border-width"_key = HIsWin32() ? 0 : 2, "border-style"_key = "raised"_sym,
                           "background"_key = gray);
    auto* window = make<View>(contents, parent.value() ? parent.value() : focus_view(), "center?"_key = true,
                              "close-action"_key = closure<cancel>());
    return try_finally(
        [&] {
            window->process_rest_args(properties.vector);
            if (key_focus.value()) window->request_key_focus(key_focus.value());
            hold_older_windows(window->root);
            window->show();
            return window->enter_modal_loop();
        },
        [&] { window->destroy(); });
}

void close_popup_body(Graphic* in_popup, Symbol* result) {
    if (!in_popup) error("close-popup got void");
    required_view(in_popup)->exit_modal_loop(result);
}

void declare_popup() {
    define(popup, "popup");
    define(close_popup, "close-popup");
}

}  // namespace vorn
