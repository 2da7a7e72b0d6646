// The buttons that choose what a drag on a canvas does.
//
// A canvas finds its toolbar in the inherited property `tool-bar`, which whoever puts the two together sets.
// After each drag the toolbar goes back to the button that it started with.
#pragma once

#include "boxes/widgets/button.h"

namespace vorn {

struct EditCanvas;
struct Toolbar;

// Acts on the press, and stays down while it is selected.
struct ToolbarButton : Button {
    bool select_bit : 1;
    int : 0;

    INIT(Key<Graphic*, "label">, Key<Action*, "action">);
    METHOD(select, void());
    METHOD(unselect, void());
    METHOD(is_selected, int());
};

struct ToolbarRadioButton : ToolbarButton {
    Any mode;

    INIT(Toolbar* toolbar, Graphic* label, Any mode, Key<int, "selected?">);
};

struct Toolbar : Table {
    EditCanvas* tool;
    ToolbarRadioButton* selected;
    bool vertical : 1;
    int : 0;
    ToolbarButton* reset;  // the one that was selected when it was added

    INIT(EditCanvas* tool, Symbol* orientation);
    METHOD(add_button, void(ToolbarButton* button));
    METHOD(button_selected, void(ToolbarButton* button, Graphic* unused));
};

PROCEDURE(get_toolbar_mode, Any(Graphic* graphic));  // `select` without a toolbar or a selected button
PROCEDURE(reset_toolbar_mode, void(Graphic* graphic));

}  // namespace vorn
