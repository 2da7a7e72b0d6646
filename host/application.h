// The message pump. There is no queue of our own: each event reaches the language as a call on this thread,
// and an error in its handler unwinds to whoever is pumping.
#pragma once

#include "host/primitives.h"

namespace vorn {

struct CVornApp {
    // Waits until there is an event or a timer, and acts on it.
    static void DispatchOneMessage();
    static void DispatchWaitingMessages();
};

// Pumps until a drag or a dialog has finished, and takes it down however that ends.
template <class Modal, class Conclude>
auto run_modal(Modal* owned, const Conclude& conclude) {
    return try_finally(
        [&] {
            while (!owned->finished()) CVornApp::DispatchOneMessage();
            return conclude(*owned);
        },
        [&] { delete owned; });
}

}  // namespace vorn
