#include "boxes/widgets/action.h"

#include "boxes/core/view.h"

namespace vorn {

struct Timer : Object {
    Action* thunk;

    INIT(Action* action);
    METHOD(timer_event_handler, Timer*());
};

void no_action_body(Any) {}

static void init(Timer* self, Action* action) { self->thunk = action; }

static Timer* timer_event_handler(Timer* self) {
    (*self->thunk)(nullptr);
    return nullptr;
}

Word set_timer_body(Action* action, int milliseconds, Key<int, "repeat"> repeat) {
    return internal_set_timer(make<Timer>(action), milliseconds, repeat.value());
}

void declare_actions() {
    define(no_action, "no-action");
    Class<"Timer", Timer>()
        .field("thunk", &Timer::thunk)
        .init<init>()
        .method<&Timer::timer_event_handler, timer_event_handler>("timer-event-handler");
    define(set_timer, "set-timer");
}

}  // namespace vorn
