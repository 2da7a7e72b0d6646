// A window whose events this layer handles by itself, inside next_event, and that keeps input from the
// windows there were when it began to wait, while it lives. Windows made since are left alone, so an error
// report can still be dismissed. The window that became modal last is the one that holds the others.
#pragma once

#include "platform/window.h"

namespace platform {

class ModalHandler {
public:
    virtual void handle(const Event& event) = 0;

protected:
    ~ModalHandler() = default;
};

// Shows the window, centred over the one that has the focus.
void begin_modal(Window& window, ModalHandler* handler);
void end_modal(Window& window);

// For a dialog of the layers above, whose events are delivered as any window's: it keeps input from the
// others as a modal window does, until it is destroyed, or until end_modal. Escape asks it to close, as its
// title bar's button does.
void hold_older_windows(Window& window);

// For the event loop. The second returns whether the event has been used up.
bool is_modal(WindowId window);
bool offer_to_modal_windows(const Event& event);
void forget_modal_window(WindowId window);  // as it is destroyed

}  // namespace platform
