// A box whose children stay where set_position has put them.
//
// Its size is that of the local properties `width`, `height`, `ascent` and `descent`, or else just enough for
// the children, and its baseline is the first child's. A frame whose size is fixed by its properties lays a
// changed child out again by itself, so the change goes no further up the tree.
#pragma once

#include "boxes/core/rectangular_graphic.h"

namespace vorn {

struct Frame : RectangularGraphic {
    INIT(Rest);
};

// Has the target's `timer-event-handler` called after the delay, and then every `repeat` milliseconds.
PROCEDURE(SetTimer, Word(Object* target, int milliseconds, Key<Any, "repeat">));
PROCEDURE(CancelTimer, void(Word handle));

}  // namespace vorn
