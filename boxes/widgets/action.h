// Actions that wait for a time to pass, and the action that does nothing.
#pragma once

#include "boxes/core/graphic.h"

namespace vorn {

PROCEDURE(no_action, void(Any));

// The action gets void. The answer is a handle for cancel_timer.
PROCEDURE(set_timer, Word(Action* action, int milliseconds, Key<int, "repeat">));

}  // namespace vorn
