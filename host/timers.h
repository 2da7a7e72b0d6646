// Timers: one queue in order of due time. Any thread may add and delete; targets are called outside its lock.
#pragma once

#include <type_traits>

#include "platform/event.h"
#include "runtime/closure.h"

namespace vorn {

// Fires what is due now, and answers whether there was any.
bool host_run_timers();

// Whether the caller is the windows' thread: the one that started the host, which takes the events and runs
// the timers.
bool is_windows_thread();

// Runs the action on the windows' thread: at once when called there, and otherwise at that thread's next
// turn, before the timers and in the order asked. However many wait, one wake-up is pending for them all.
void run_on_windows_thread(Proc<void()>* action);

// The same, and the caller waits until the action has run. What the action throws goes on from there, on the
// windows' thread, where a turn may have been meant to unwind; the caller goes on all the same. The windows'
// thread must be taking its turns, as it does in its event loop and in every dialog.
void run_on_windows_thread_and_wait(Proc<void()>* action);

// The body's value, computed so. A result that the action does not come to set is the type's default.
template <class Body>
auto on_windows_thread(const Body& body) {
    if constexpr (std::is_void_v<decltype(body())>) {
        run_on_windows_thread_and_wait(closure([&] { body(); }));
    } else {
        decltype(body()) result{};
        run_on_windows_thread_and_wait(closure([&] { result = body(); }));
        return result;
    }
}

platform::Instant next_timer_due();

}  // namespace vorn
