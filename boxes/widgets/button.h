// Graphics that run an action when they are clicked. The action receives the graphic.
#pragma once

#include "boxes/core/event_handler.h"
#include "boxes/core/table.h"

namespace vorn {

// Acts on the press, and looks no different from its content.
struct ClickBox : Table {
    Action* thunk;
    Base<EventHandler> events;

    INIT(Graphic* content, Action* action);
};

// Acts on a release inside it, and on Return or Space while it has the keyboard, which a dialog gives the
// button that answers it safely; its border is black meanwhile. While a tooltip is pending, the property
// `tooltip-state` holds first the handle of its timer and then its window.
struct Button : Table {
    Action* thunk;
    bool entered : 1;
    bool active : 1;   // pressed, and not yet released
    bool tooltip : 1;  // the graphic itself is in the property of that name
    bool tooltip_pending : 1;
    int : 0;
    Base<EventHandler> events;

    INIT(Key<Graphic*, "label">, Key<Action*, "action">, Key<Graphic*, "tooltip">, Rest);
    METHOD(update, void());
    METHOD(cancel_tooltip, void());
};

}  // namespace vorn
