// A square that is in or out, and a label. A press anywhere on either toggles it.
#pragma once

#include "boxes/core/table.h"
#include "boxes/widgets/input_widget.h"

namespace vorn {

struct CheckButtonGraphic : SimpleGraphic {
    int state;

    INIT(int state);
    METHOD(set_state, void(int state));
};

struct CheckButton : Table {
    CheckButtonGraphic* graphic;
    int state;
    int initial_state;
    Action* callback;
    Base<InputWidget> input;

    INIT(Key<Graphic*, "label">, Key<Action*, "action">, Key<int, "value">, Rest);
};

// Shared with the radio button's graphic.
void set_indicator_state(CheckButtonGraphic* self, int state);

}  // namespace vorn
