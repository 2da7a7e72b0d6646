#include "platform/x11/pointer.h"

#include <utility>

#include "platform/x11/child_frame.h"
#include "platform/x11/event_loop.h"
#include "platform/x11/focus.h"

namespace platform {
namespace {

constexpr unsigned any_button_mask = Button1Mask | Button2Mask | Button3Mask;

WindowId capturing_window = 0;
Time press_time = CurrentTime;
unsigned long ungrab_serial = 0;

// Naming the time of the press keeps a late request from ending the grab of a later one.
void end_server_grab() {
    ungrab_serial = NextRequest(display());
    XUngrabPointer(display(), press_time);
    XFlush(display());
}

// Events that left the server before our ungrab reached it are still addressed to the window of the press.
NativeWindow* receiver(NativeWindow& addressed, unsigned long serial, unsigned x_state,
                       Point screen_position) {
    bool misaddressed =
        !pointer_is_captured() && x_state & any_button_mask && long(serial - ungrab_serial) < 0;
    return misaddressed ? window_at(screen_position) : &addressed;
}

// XButtonEvent, XMotionEvent and XCrossingEvent agree in the names of their members.
template <typename XPointerEvent>
std::optional<Event> translate(Event::Kind kind, NativeWindow& addressed, const XPointerEvent& source) {
    last_input_time() = source.time;
    Point screen_position{source.x_root, source.y_root};
    NativeWindow* window = receiver(addressed, source.serial, source.state, screen_position);
    if (!window) return std::nullopt;
    Event event = pointer_event(kind, *window, screen_position, input_state(source.state));
    if (window == &addressed) event.position = {source.x, source.y};
    return event;
}

void handle_wheel(NativeWindow& window, const XButtonEvent& source) {
    auto event = translate(Event::Kind::wheel_turned, window, source);
    if (!event || source.type != ButtonPress) return;
    event->wheel = source.button == Button4 ? -1 : 1;
    post(*event);
}

void handle_button(NativeWindow& window, const XButtonEvent& source) {
    bool down = source.type == ButtonPress;
    bool is_left = source.button == Button1;
    auto event = translate(down ? Event::Kind::button_down : Event::Kind::button_up, window, source);

    // X reports the state as it was before the event.
    unsigned button_mask = Button1Mask << (source.button - Button1);
    unsigned x_state = down ? source.state | button_mask : source.state & ~button_mask;

    if (down) press_time = source.time;
    if (is_left) capturing_window = down && event ? event->window : 0;
    if (!pointer_is_captured() && x_state & any_button_mask) end_server_grab();
    if (!event) return;

    if (down) focus_on_click(find_window(event->window)->top_level());
    event->state = input_state(x_state);
    event->button = is_left ? Button::left : source.button == Button2 ? Button::middle : Button::right;
    post(*event);
}

void handle_crossing(NativeWindow& window, const XCrossingEvent& source) {
    // A grab, such as a window manager's on every click, does not move the pointer.
    if (source.mode == NotifyGrab) return;
    window.pointer_has_left = source.type == LeaveNotify && source.detail != NotifyInferior;
    bool is_over_client = source.type == EnterNotify && source.window == window.client && !source.subwindow;
    if (!is_over_client || pointer_is_captured()) return;
    if (auto event = translate(Event::Kind::pointer_moved, window, source)) post(*event);
}

struct PointerStatus {
    Point screen_position;
    unsigned x_state = 0;
};

PointerStatus query_pointer() {
    PointerStatus status;
    XID root, child;
    Point inside;
    XQueryPointer(display(), root_window(), &root, &child, &status.screen_position.x,
                  &status.screen_position.y, &inside.x, &inside.y, &status.x_state);
    return status;
}

}  // namespace

void handle_pointer_event(NativeWindow& window, const XEvent& event) {
    if (event.type == EnterNotify || event.type == LeaveNotify) {
        handle_crossing(window, event.xcrossing);
    } else if (event.xany.window != window.client) {
        handle_child_frame_pointer(window, event);
    } else if (event.type == MotionNotify) {
        if (!(event.xmotion.state & Button1Mask)) capturing_window = 0;  // someone else took the release
        if (auto motion = translate(Event::Kind::pointer_moved, window, event.xmotion)) post(*motion);
    } else if (event.xbutton.button <= Button3) {
        handle_button(window, event.xbutton);
    } else if (event.xbutton.button <= Button5) {
        handle_wheel(window, event.xbutton);
    }
}

bool post_pointer_departures() {
    if (pointer_is_captured() || input_grab()) return false;
    for (auto [id, window] : all_windows())
        if (std::exchange(window->pointer_has_left, false))
            post(pointer_event(Event::Kind::pointer_left, *window, query_pointer().screen_position, {}));
    return has_posted_events();
}

bool pointer_is_captured() {
    DisplayLock lock;
    NativeWindow* window = find_window(capturing_window);
    return window && window->shown;
}

void release_capture() {
    if (std::exchange(capturing_window, 0)) end_server_grab();
}

InputState input_state(unsigned x_state) {
    return {.left = (x_state & Button1Mask) != 0,
            .middle = (x_state & Button2Mask) != 0,
            .right = (x_state & Button3Mask) != 0,
            .shift = (x_state & ShiftMask) != 0,
            .control = (x_state & ControlMask) != 0,
            .alt = (x_state & Mod1Mask) != 0};
}

InputState current_input_state() { return input_state(query_pointer().x_state); }

Event pointer_event(Event::Kind kind, const NativeWindow& window, Point screen_position, InputState state) {
    return {.kind = kind,
            .window = window.id,
            .position = screen_position - window.geometry().client.origin(),
            .screen_position = screen_position,
            .time = last_input_time(),
            .state = state};
}

std::uint32_t& last_input_time() {
    static std::uint32_t time = CurrentTime;
    return time;
}

Cursor standard_cursor(unsigned shape) {
    static auto& cursors = *new std::map<unsigned, Cursor>;
    Cursor& cursor = cursors[shape];
    if (!cursor) cursor = XCreateFontCursor(display(), shape);
    return cursor;
}

}  // namespace platform
