// Where the user types in a form.
#pragma once

#include "boxes/core/frame.h"
#include "boxes/text/edit_verbatim.h"
#include "boxes/text/raster_text.h"
#include "boxes/widgets/input_widget.h"

namespace vorn {

// One line, whose size does not follow its text. Return commits it, and Tab moves on to the field or text box
// in its property `tab-to`.
struct TextField : EditVerbatim {
    Action* thunk;
    Text* initial_value;
    Base<InputWidget> widget;

    INIT(Key<Action*, "action">, Key<int, "size">, Key<Text*, "value">, Rest);
};

// A frame around text that flows as a paragraph. In an input box it joins the ring that Tab follows.
struct TextBox : Frame {
    EditableRasterText* rt;
    Action* thunk;  // kept for its owner; the box never calls it
    Base<EventHandler> events;

    INIT(Key<Action*, "action">, Key<Text*, "value">, Rest);
    METHOD(set_focus, void());
    METHOD(get_value, Any());
};

}  // namespace vorn
