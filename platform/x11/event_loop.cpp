#include "platform/x11/event_loop.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <utility>

#include "platform/modal.h"
#include "platform/x11/drop_target.h"
#include "platform/x11/focus.h"
#include "platform/x11/keyboard.h"
#include "platform/x11/pointer.h"
#include "platform/x11/selection.h"

namespace platform {
namespace {

struct EventLoop {
    std::deque<Event> posted;
    InputGrab* grab = nullptr;
    WindowId last_painted = 0;
    bool painting_suspended = false;
    std::atomic<bool> woken = false;
};

EventLoop& loop() {
    static EventLoop& instance = *new EventLoop;
    return instance;
}

void translate(XEvent& event) {
    if (event.type == MappingNotify) XRefreshKeyboardMapping(&event.xmapping);
    if (loop().grab && loop().grab->intercept(event)) return;
    if (handle_selection_event(event)) return;
    NativeWindow* window = find_window_by_handle(event.xany.window);
    if (!window) return;
    switch (event.type) {
        case ButtonPress:
        case ButtonRelease:
        case MotionNotify:
        case EnterNotify:
        case LeaveNotify: return handle_pointer_event(*window, event);
        case KeyPress:
        case KeyRelease: return handle_key_event(*window, event.xkey);
        case FocusIn:
        case FocusOut: return handle_focus_event(*window, event.xfocus);
        case ClientMessage: handle_drop_message(*window, event.xclient); break;
    }
    handle_window_event(*window, event);
}

// Of a run of motions only the last matters, and a slow handler must not fall ever further behind.
bool is_superseded(const XEvent& event) {
    if (event.type != MotionNotify || XQLength(display()) == 0) return false;
    XEvent next;
    XPeekEvent(display(), &next);
    return next.type == MotionNotify && next.xmotion.window == event.xmotion.window;
}

bool translate_next_from_server() {
    if (!display_is_open() || !XPending(display())) return false;
    XEvent event;
    XNextEvent(display(), &event);
    if (!is_superseded(event)) translate(event);
    return true;
}

// Windows take turns, so that one that damages itself in every paint cannot starve the others.
bool post_next_paint() {
    auto& windows = all_windows();
    auto entry = windows.upper_bound(loop().last_painted);
    for (std::size_t i = 0; i < windows.size(); i++, ++entry) {
        if (entry == windows.end()) entry = windows.begin();
        NativeWindow& window = *entry->second;
        if (loop().painting_suspended && !is_modal(window.id)) continue;
        Event paint{.kind = Event::Kind::paint, .window = window.id};
        paint.damage = std::exchange(window.damage, {}).intersected(Rect::at({}, window.size));
        if (paint.damage.empty() || !window.shown) continue;
        loop().last_painted = window.id;
        post(paint);
        return true;
    }
    return false;
}

std::optional<Event> take_posted() {
    while (!loop().posted.empty()) {
        Event event = loop().posted.front();
        loop().posted.pop_front();
        if (all_windows().contains(event.window) && !offer_to_modal_windows(event)) return event;
    }
    return std::nullopt;
}

}  // namespace

void post(const Event& event) { loop().posted.push_back(event); }

void post(Event::Kind kind, const NativeWindow& window) {
    post(Event{.kind = kind, .window = window.id, .time = last_input_time()});
}

bool has_posted_events() { return !loop().posted.empty(); }

InputGrab*& input_grab() { return loop().grab; }

std::optional<Event> next_event(Instant deadline) {
    DisplayLock lock;
    if (!has_posted_events()) forget_departed_drags();
    for (;;) {
        if (auto event = take_posted()) return event;
        // A caller that does not wait is draining the queue, and must not take a wake-up for its end.
        if (deadline != no_waiting && loop().woken.exchange(false)) return std::nullopt;
        if (translate_next_from_server() || post_pointer_departures() || post_next_paint()) continue;

        Instant grab_deadline = loop().grab ? loop().grab->deadline() : no_deadline;
        if (now() >= grab_deadline)
            loop().grab->time_out();
        else if (now() >= deadline)
            return std::nullopt;
        else
            lock.sleep_until(std::min(deadline, grab_deadline));
    }
}

void wake_event_loop() {
    loop().woken = true;
    interrupt_sleep();
}

void suspend_painting(bool suspended) {
    DisplayLock lock;
    loop().painting_suspended = suspended;
}

}  // namespace platform
