#include "host/application.h"

#include "host/timers.h"
#include "host/window_events.h"
#include "runtime/hooks.h"

namespace vorn {

static bool deliver_next_event(platform::Instant deadline) {
    const auto event = platform::next_event(deadline);
    if (event) CVornWnd::deliver(*event);
    return event.has_value();
}

// Timers and events take turns, so neither can starve the other. A timer may have ended a modal loop, whose
// owner must get to look before we wait again.
void CVornApp::DispatchOneMessage() {
    hooks.before_dispatching();
    if (host_run_timers())
        deliver_next_event(platform::no_waiting);
    else if (!deliver_next_event(next_timer_due()))
        host_run_timers();
}

void CVornApp::DispatchWaitingMessages() {
    hooks.before_dispatching();
    host_run_timers();
    while (deliver_next_event(platform::no_waiting)) continue;
}

void HDispatchWindowEvent() { CVornApp::DispatchOneMessage(); }
void HDispatchWaitingEvents() { CVornApp::DispatchWaitingMessages(); }

static void HTestApi() {}

void declare_application() {
    define<HDispatchWindowEvent>("HDispatchWindowEvent");
    define<HDispatchWaitingEvents>("HDispatchWaitingEvents");
    define<HTestApi>("HTestApi");
}

}  // namespace vorn
