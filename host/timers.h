// Timers: one queue in order of due time. Any thread may add and delete; targets are called outside its lock.
#pragma once

#include "platform/event.h"

namespace vorn {

// Fires what is due now, and answers whether there was any.
bool host_run_timers();

// Whether the caller is the thread that takes the events and runs the timers, or none has done so yet.
bool is_event_thread();

platform::Instant next_timer_due();

}  // namespace vorn
