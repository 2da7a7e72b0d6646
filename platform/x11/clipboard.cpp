#include "platform/clipboard.h"

#include "platform/x11/selection.h"

namespace platform {
namespace {

Atom clipboard() { return atom("CLIPBOARD"); }

Atom offered_text_target() { return best_text_target(selection_targets(clipboard())); }

}  // namespace

void set_clipboard_text(std::string_view text) {
    DisplayLock lock;
    own_selection(clipboard(), std::string(text));
}

bool clipboard_has_text() {
    DisplayLock lock;
    return owned_text(clipboard()) || offered_text_target();
}

std::optional<std::string> clipboard_text() {
    DisplayLock lock;
    if (const std::string* text = owned_text(clipboard())) return *text;
    Atom target = offered_text_target();
    return target ? read_selection_text(clipboard(), target) : std::nullopt;
}

}  // namespace platform
