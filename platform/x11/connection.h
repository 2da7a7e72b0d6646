// The connection to the X server, and the small services that all of x11/ builds on.
//
// One recursive lock guards the connection and every piece of state in this folder. Each public function
// takes a DisplayLock on entry; nothing below it locks again. The event loop lets go of the lock while it
// sleeps.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/event.h"

namespace platform {

class DisplayLock {
public:
    DisplayLock();
    ~DisplayLock();
    DisplayLock(const DisplayLock&) = delete;

    // Sleeps, unlocked, until the server has something to say, the deadline passes, or another thread has
    // used the display and may have left work behind.
    void sleep_until(Instant deadline);
};

// Ends a DisplayLock::sleep_until, now or as soon as it begins. Needs no lock.
void interrupt_sleep();

bool display_is_open();
Display* display();  // opens it
XID root_window();

// An invisible window of ours that owns selections and receives what we ask others for.
XID messenger_window();

Atom atom(const char* name);
bool has_window_manager();
Time server_time();

struct Property {
    Atom type = None;
    std::string bytes;                 // of an 8-bit property
    std::vector<unsigned long> words;  // of a 32-bit one
};

// Nothing when the property is missing or larger than `byte_limit`.
std::optional<Property> read_property(XID window, Atom name, std::size_t byte_limit = 1 << 16);
std::vector<unsigned long> read_words(XID window, Atom name);
void write_bytes(XID window, Atom name, Atom type, std::string_view bytes);
void write_words(XID window, Atom name, Atom type, const std::vector<unsigned long>& words);

struct Message {
    XID window;
    const char* type;
    unsigned long words[5];
};
void send_message(XID destination, const Message& message, long event_mask = NoEventMask);

// Takes the first matching event out of the queue and leaves all others in their order.
std::optional<XEvent> wait_for_event(Instant deadline, std::function<bool(const XEvent&)> matches);

// The windows of all programs that lie under a point of the screen, outermost first.
std::vector<XID> windows_under(Point screen_position);

}  // namespace platform
