// A window whose events this layer handles by itself, inside next_event, and that keeps input from all older
// windows while it lives. Newer windows are left alone, so an error report can still be dismissed.
#pragma once

#include "platform/event.h"

namespace platform {

class ModalHandler {
public:
    virtual void handle(const Event& event) = 0;

protected:
    ~ModalHandler() = default;
};

void begin_modal(WindowId window, ModalHandler* handler);
void end_modal(WindowId window);

}  // namespace platform
