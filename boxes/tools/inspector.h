// The inspector shows any value as two columns: labels on the left, and on the right links that lead on to
// other values. There is one, and its window is only ever hidden.
//
// The columns are separate boxes that stay level because every row is one line high, or a pair of boxes with
// as many such rows each. A link holds the value that it was made with, so a change shows only on Refresh.
#pragma once

#include "boxes/core/event_handler.h"
#include "boxes/core/table.h"
#include "boxes/text/verbatim.h"

namespace vorn {

struct Backtrace;

struct Inspector : Hbox {
    Any obj;
    List* parent_objs;  // the way that led to it, latest first
    Vbox* labels;
    Vbox* links;
    int index;                // the next free row
    Backtrace* stack_frames;  // of the error that is being reported
    int showing_error;        // while it is set, further errors open no dialog

    INIT();
    METHOD(add_stack_frame, void(int number, Text* name, Text* file, int line, int pc, int sp));
    METHOD(backtrace, void());
    METHOD(show, void());  // waits until the user closes the window
    METHOD(clear, void());
    METHOD(add_row, void(Graphic* label, Graphic* link, Key<Any, "row">));
    METHOD(add_base_obj, void(BaseClassEntry* base, int open));

    // Unless `new?`, the value that was shown becomes the first parent.
    METHOD(inspect_object, void(Any value, List* parents, Key<int, "new?">, Key<int, "force?">));

    // A link that goes on from whatever is shown to the value.
    Graphic* link_to(Any value);
};

struct InspectorLink : Verbatim {
    Action* thunk;
    Base<EventHandler> events;

    INIT(Any value, Action* thunk);
};

inline Global<Inspector*> inspector;
inline Global<View*> inspector_view;

// Makes both.
void install_inspector(View* browser_view);

// Shows the value, and waits until the user closes the inspector.
PROCEDURE(inspect_object, void(Any value, Key<int, "new?">));

}  // namespace vorn
