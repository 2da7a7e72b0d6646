// A row that commits or resets all the input widgets inside it at once.
//
// The widgets find their box through the inherited property `input-box`, and sign up each time they come
// into a window. Signing up again changes nothing.
#pragma once

#include "boxes/core/table.h"
#include "boxes/widgets/input_widget.h"

namespace vorn {

struct Button;
struct TextField;

struct InputBox : Hbox {
    Graphic*
        tab_field;  // the last of a ring of text fields and boxes that runs through the property `tab-to`
    InputWidget* entries;  // newest first
    Graphic* selected_field;

    INIT();
    METHOD(add_tab_field, void(Graphic* field));
    METHOD(add_entry, void(InputWidget* widget));
    METHOD(commit_entries, void());
    METHOD(reset_entries, void());
};

// The buttons of a dialog. The first and the last close the pop-up that they are in, with `ok` or `canceled`.
PROCEDURE(commit_button, Button*(Graphic* label, InputBox* box));
PROCEDURE(reset_button, Button*(Graphic* label, InputBox* box));
PROCEDURE(cancel_button, Button*(Graphic* label));

}  // namespace vorn
