// The inside of next_event.
//
// One event from the server can mean none, one or several of ours, so translations are posted to a queue. The
// server's next event is looked at only when that queue is empty, which lets an answer to one event (a
// drag's, say) bear on the translation of the next.
#pragma once

#include "platform/x11/native_window.h"

namespace platform {

void post(const Event& event);
void post(Event::Kind kind, const NativeWindow& window);
bool has_posted_events();

// While one exists, it sees the server's events before anything else does. This is how a drag runs.
class InputGrab {
public:
    virtual bool intercept(const XEvent& event) = 0;

    // When time_out is to be called, if nothing has happened by then.
    virtual Instant deadline() const = 0;
    virtual void time_out() = 0;

protected:
    ~InputGrab() = default;
};

InputGrab*& input_grab();

}  // namespace platform
