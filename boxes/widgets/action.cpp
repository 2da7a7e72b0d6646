#include "boxes/widgets/action.h"

#include "boxes/browser/browser.h"
#include "boxes/core/view.h"
#include "host/primitives.h"

namespace vorn {

struct Timer : Object {
    Action* thunk;
    Browser* browser;  // that showed the page whose code set the timer, or null
    BrowserContext* page;

    INIT(Action* action);
    METHOD(timer_event_handler, Timer*());
};

void no_action_body(Any) {}

static void init(Timer* self, Action* action) {
    self->thunk = action;
    if (the_browser) {
        self->browser = the_browser;
        self->page = the_browser->context;
    }
}

// A timer that a page set ends once its browser shows another page, or another load of the same one, as a
// graphic's timer ends once the graphic has left its window. Otherwise each visit would leave a timer behind
// that runs for ever and keeps its page, code and all. One set before the browser came, by the start-up file,
// runs until it is cancelled.
static bool has_outlived_its_page(Timer* self) {
    return self->browser && self->browser->context != self->page;
}

static Timer* timer_event_handler(Timer* self) {
    if (has_outlived_its_page(self)) {
        HDeleteTimerFrame(to_word(self));
        return nullptr;
    }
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
        .field("browser", &Timer::browser)
        .field("page", &Timer::page)
        .init<init>()
        .method<&Timer::timer_event_handler, timer_event_handler>("timer-event-handler");
    define(set_timer, "set-timer");
}

}  // namespace vorn
