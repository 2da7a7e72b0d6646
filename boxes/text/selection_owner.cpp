#include "boxes/text/selection_owner.h"

#include <climits>

#include "boxes/text/selectable_text.h"
#include "host/primitives.h"

namespace vorn {

int has_selection_body(RasterSelectable* candidate) { return same_object(candidate, selection_owner); }

void grab_selection_body(RasterSelectable* new_owner) {
    if (selection_owner) selection_owner->deselected();
    selection_owner = new_owner;
}

// The far corner lies beyond any page, and leaves room to be turned into another graphic's coordinates.
void select_all_body() {
    constexpr int far_away = INT_MAX / 4;
    if (selection_owner) selection_owner->selected(-1, -1, far_away, far_away);
}

void copy_to_clipboard_body() {
    if (selection_owner) HSetClipboardText(selection_owner->copy_text());
}

void cut_to_clipboard_body() {
    if (selection_owner) HSetClipboardText(selection_owner->cut_text());
}

void paste_from_clipboard_body() {
    if (!selection_owner || !HQueryClipboardFormat(type_of<Text*>())) return;
    if (Text* text = HGetClipboardText()) selection_owner->paste_text(text);
}

void declare_selection_owner() {
    define_variable(selection_owner, "selection-owner");
    define(has_selection, "has-selection?");
    define(grab_selection, "grab-selection");
    define(select_all, "select-all");
    define(copy_to_clipboard, "copy-to-clipboard");
    define(cut_to_clipboard, "cut-to-clipboard");
    define(paste_from_clipboard, "paste-from-clipboard");
}

}  // namespace vorn
