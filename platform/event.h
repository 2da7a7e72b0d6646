// What happens to windows, as plain values.
//
// Nothing in this layer calls back: its user asks for the next event and acts on it after the call has
// returned, so a handler is free to unwind with longjmp, destroy windows or run a loop of its own. The same
// goes for everything modal (a drag, a dialog): it makes progress inside next_event while its user keeps
// pumping.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/geometry.h"

namespace platform {

// Never 0 and never reused. No event is handed out for a window that has been destroyed.
using WindowId = std::uint32_t;

enum class Button { left, middle, right };

// What is held down once the event has happened.
struct InputState {
    bool left : 1 = false;
    bool middle : 1 = false;
    bool right : 1 = false;
    bool shift : 1 = false;
    bool control : 1 = false;
    bool alt : 1 = false;
    bool caps_lock : 1 = false;  // the key itself, not the lamp
};

// Virtual-key numbers. A letter or digit key has the code of its capital or digit; a key with no number is 0.
namespace key {
// clang-format off
enum : int {
    backspace = 0x08, tab = 0x09, clear = 0x0c, enter = 0x0d,
    shift = 0x10, control, alt, pause, caps_lock,
    escape = 0x1b,
    space = 0x20, page_up, page_down, end, home, left, up, right, down,
    select, print, execute, print_screen, insert, del, help,
    left_system = 0x5b, right_system, apps,
    numpad0 = 0x60, numpad9 = 0x69, multiply, add, separator, subtract, decimal, divide,
    f1 = 0x70, f24 = 0x87,
    num_lock = 0x90, scroll_lock,
    semicolon = 0xba, equals, comma, minus, period, slash, backquote,
    left_bracket = 0xdb, backslash, right_bracket, quote,
    attention = 0xf6, cursor_select, extend_select, erase_to_end, play, zoom, no_name, pa1, oem_clear,
};
// clang-format on
}  // namespace key

struct Event {
    enum class Kind {
        paint,            // `damage` needs drawing; it counts as drawn from now on
        moved,            // by the user or the window manager, never by our own request: see Window::geometry
        resized,          // likewise; it may have moved as well
        close_requested,  // the window stays until it is destroyed
        destroyed,        // by another program; the Window object is inert and should be deleted
        button_down,      // `button`; the left one captures the pointer until it goes up
        button_up,
        wheel_turned,   // `wheel`
        pointer_moved,  // also when a window turns up under a resting pointer
        pointer_left,   // neither over the window nor over a child of it; held back during a capture
        key_down,       // `key` and `character`; repeats while the key is held
        key_up,         // `key`
        focus_gained,
        focus_lost,
        drag_entered,  // these three carry `effects` and want an answer: see drag.h
        drag_moved,
        dropped,
        drag_left,
    };

    Kind kind = Kind::paint;
    WindowId window = 0;
    Point position = {};  // of the pointer, in the window's client coordinates
    Point screen_position = {};
    std::uint32_t time = 0;  // milliseconds
    InputState state = {};
    Button button = Button::left;
    int wheel = 0;  // 1 towards the user, -1 away
    int key = 0;
    // What the key types under Shift, Caps Lock and Control (Control+A is 1), or -1. Alt makes no difference.
    int character = -1;
    Rect damage = {};
    unsigned effects = 0;
};

// Milliseconds on a clock that only goes forward.
using Instant = std::int64_t;
Instant now();

constexpr Instant no_deadline = INT64_MAX;
constexpr Instant no_waiting = 0;

// The next event, waiting for one until `deadline`. Paint events come only when no input is waiting. Gives
// nothing at the deadline, after wake_event_loop, and when a drag or a dialog has just finished. Does not
// open the display: without one it simply sleeps.
std::optional<Event> next_event(Instant deadline = no_deadline);

// Makes the running or else the next wait of next_event return, say because an earlier timer was added. For
// any thread.
void wake_event_loop();

// While suspended, damage piles up in its windows and no paint event is handed out.
void suspend_painting(bool suspended);

}  // namespace platform
