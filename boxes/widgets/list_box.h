// A drop-down choice: a menu bar of one item, which shows the current value and opens a pane of all the
// values.
//
// In an input box the action waits for the box to commit; elsewhere it runs at every choice.
#pragma once

#include "boxes/core/font_graphic.h"
#include "boxes/widgets/input_widget.h"
#include "boxes/widgets/menu.h"

namespace vorn {

struct DownTriangle : FontGraphic {
    INIT(Rest);
};

struct ListBox : MenuBar {
    Action* action;  // called with the list box
    Any initial_value;
    Any value;
    Graphic* value_link;  // shows the value
    Graphic* value_container;
    Vector* values;
    Base<InputWidget> input;

    INIT(Key<Any, "value">, Key<Action*, "action">, Key<Symbol*, "name">, Key<int, "height">, Rest values);
    METHOD(set_value, void(Any value));
};

}  // namespace vorn
