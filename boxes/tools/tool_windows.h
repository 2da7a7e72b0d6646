// What the windows of the tools have in common.
#pragma once

#include "boxes/browser/browser.h"
#include "boxes/core/defaults.h"
#include "boxes/core/exceptions.h"
#include "boxes/core/frame.h"
#include "boxes/core/table.h"
#include "boxes/core/view.h"
#include "boxes/documents/layout_forms.h"
#include "boxes/tools/error_dialog.h"
#include "boxes/widgets/labelled.h"
#include "host/primitives.h"

namespace vorn {

constexpr int tool_window_width = 700;
constexpr int tool_window_height = 500;

// The contents of such a window, from top to bottom.
template <class... Rows>
Graphic* tool_column(Rows... rows) {
    return spaced_vbox(rows..., "border-width"_key = 2, "border-style"_key = "black"_sym);
}

// A row that is too wide shrinks all its cells alike, which would cut a label or a button short. This cell
// takes only what the others leave.
inline Graphic* in_leftover_width(Graphic* field) {
    return make<Frame>(field, "width"_key = 0, "h-stretch"_key = unlimited_stretch,
                       "shrink-children?"_key = true);
}

// Does what the button in the title bar does.
inline Graphic* close_button() {
    return labelled_button("Close"_text, closure([](Any button) {
                               View* window = get_view(button.as<Graphic*>());
                               (*window->close_action)(window);
                           }));
}

// Runs the view's modal loop. An error in some handler ends that event, and is told; the wait goes on.
inline Symbol* wait_for_answer(View* view) {
    for (Any thrown; !run_protected([=] { view->enter_modal_loop(); }, thrown);) {
        if (!thrown.is<Exception*>() || thrown == reload_exception) throw_value(thrown);
        show_unreported_error(thrown);
        if (view->modal_loop_flag) break;
    }
    return view->modal_loop_flag;
}

// The view may be null.
template <class Body>
auto under_watch_cursor(View* view, const Body& body) {
    if (!view) return body();
    HSetWatchCursor(view->root);
    return try_finally(body, [=] { HSetNormalCursor(view->root); });
}

}  // namespace vorn
