// A choice of one among several.
//
// The group is the input widget. Its buttons find it through the inherited property `radio-button-group`,
// and whatever else is appended to it is made into a button first.
#pragma once

#include "boxes/widgets/check_button.h"

namespace vorn {

struct RadioButtonGraphic : CheckButtonGraphic {
    INIT(int state);
};

struct RadioButton : Hbox {
    RadioButtonGraphic* graphic;
    Any tag;  // the value that it stands for
    Action* callback;
    int initial_state;
    Base<EventHandler> events;

    INIT(Key<Graphic*, "label">, Key<Any, "value">, Key<Action*, "action">, Key<int, "pressed?">);
    METHOD(invoke_callback, void());
    METHOD(get_value, Any());
};

struct RadioButtons : Hbox {
    RadioButton* active;
    RadioButton* initial_active;
    Action* callback;  // receives the active button
    Any initial_value;
    Base<InputWidget> input;

    INIT(Key<Any, "value">, Key<Action*, "action">, Rest);
    METHOD(set_active, void(RadioButton* button));
};

}  // namespace vorn
