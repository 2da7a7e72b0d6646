// How a graphic hears of the pointer and the keyboard. An interactive class has it as a further base:
//
//     struct ClickBox : Table {
//         Base<EventHandler> events;
//     };
//
// Every method does nothing unless it is overridden. A pointer event arrives in the receiver's own
// coordinates, and the host refills the same event object for the next one, so a handler must not keep it.
#pragma once

#include "host/contract.h"

namespace vorn {

struct EventHandler : Object {
    INIT();
    METHOD(is_active, int());  // if not, events go to the next handler up the tree
    METHOD(enter, void(WindowEvent*));
    METHOD(leave, void(WindowEvent*));
    METHOD(pointer_press, void(PointerEvent*));
    METHOD(pointer_motion, void(PointerEvent*));
    METHOD(pointer_release, void(PointerEvent*));
    METHOD(pointer_dbl_clk, void(PointerEvent*));  // in place of the second press, and by default a press
    METHOD(key_focus_in, void(WindowEvent*));
    METHOD(key_focus_out, void(WindowEvent*));
    METHOD(key_press, void(KeyEvent*));
    METHOD(key_release, void(KeyEvent*));
    METHOD(raw_key_press, void(KeyEvent*));
    METHOD(raw_key_release, void(KeyEvent*));
};

// `left`, `right`, `up`, `down` or `delete` for the raw code of that key; otherwise null.
PROCEDURE(raw_key, Symbol*(int code));

}  // namespace vorn
