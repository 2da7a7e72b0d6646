// Actions that wait for a time to pass, and the action that does nothing.
#pragma once

#include "boxes/core/graphic.h"

namespace vorn {

PROCEDURE(no_action, void(Any));

// What a widget calls: the `action` keyword, or no_action if that is left out or null.
inline Action* action_or_none(Key<Action*> action) {
    return action.value() ? action.value() : no_action.get();
}

// The action gets void. The answer is a handle for cancel_timer. A page's timer ends when the page is left.
PROCEDURE(set_timer, Word(Action* action, int milliseconds, Key<int, "repeat">));

}  // namespace vorn
