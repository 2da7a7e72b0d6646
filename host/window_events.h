// Turns the platform's events into calls of a frame's handlers.
#pragma once

#include "platform/event.h"

namespace vorn {

struct CVornWnd {
    static void make_event_objects();
    static void deliver(const platform::Event& event);
};

}  // namespace vorn
