// What text fields, check buttons, radio groups and list boxes have in common, as a further base.
//
// A widget inside an InputBox keeps its value until the box is committed. Outside one, it commits whenever
// the user changes it.
#pragma once

#include "boxes/core/event_handler.h"

namespace vorn {

struct InputBox;

struct InputWidget : EventHandler {
    InputWidget* next;  // among the entries of its box

    METHOD(commit, Any());  // runs the widget's action, and answers its value
    METHOD(reset, void());
    METHOD(get_value, Any());
    METHOD(get_input_box, InputBox*());  // null outside any
    METHOD(get_name, Any());

    void join_input_box();  // for `on-root-connection`
    void commit_unless_boxed() const {
        if (!get_input_box()) commit();
    }
};

}  // namespace vorn
