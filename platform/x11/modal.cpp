#include "platform/modal.h"

#include <algorithm>
#include <vector>

#include "platform/drag.h"
#include "platform/x11/event_loop.h"
#include "platform/x11/focus.h"

namespace platform {
namespace {

struct ModalWindow {
    WindowId window;
    ModalHandler* handler;  // null for a window whose events are delivered
    WindowId newest_held;   // the newest window when it began to wait
};

// In the order in which they became modal. The last one gets the input, with the windows made since it began
// to wait, and holds all the others: a window that waits in a dialog, such as a tool's, can be older than the
// dialog that it waits in, or than windows that it must hold.
std::vector<ModalWindow>& modal_windows() {
    static auto& windows = *new std::vector<ModalWindow>;
    return windows;
}

// Windows whose close was asked for while a dialog held them, to be closed once it no longer does.
std::vector<WindowId>& held_closes() {
    static auto& windows = *new std::vector<WindowId>;
    return windows;
}

bool is_held(WindowId window) {
    if (modal_windows().empty()) return false;
    const ModalWindow& newest = modal_windows().back();
    return window != newest.window && window <= newest.newest_held;
}

void hold_close(WindowId window) {
    if (std::ranges::find(held_closes(), window) == held_closes().end()) held_closes().push_back(window);
}

void pass_on_released_closes() {
    std::erase_if(held_closes(), [](WindowId window) {
        if (is_held(window)) return false;
        post(Event{.kind = Event::Kind::close_requested, .window = window});
        return true;
    });
}

ModalWindow* modal_window(WindowId id) {
    auto found = std::ranges::find(modal_windows(), id, &ModalWindow::window);
    return found == modal_windows().end() ? nullptr : &*found;
}

void make_modal(WindowId id, ModalHandler* handler) {
    forget_modal_window(id);
    const WindowId newest = all_windows().empty() ? id : std::max(id, all_windows().rbegin()->first);
    modal_windows().push_back({id, handler, newest});
}

void introduce_as_dialog(NativeWindow& window) {
    int screen = DefaultScreen(display());
    Rect screen_area{0, 0, DisplayWidth(display(), screen), DisplayHeight(display(), screen)};
    NativeWindow* owner = focused_window();
    Rect area = owner && owner->kind == WindowKind::standard ? owner->geometry().outer : screen_area;
    Size size = window.outer_size();
    Point centred = area.origin() + Point{(area.width() - size.width) / 2, (area.height() - size.height) / 2};
    window.place({std::max(0, std::min(centred.x, screen_area.right - size.width)),
                  std::max(0, std::min(centred.y, screen_area.bottom - size.height))},
                 window.size);
    if (owner) XSetTransientForHint(display(), window.client, owner->client);
    write_words(window.client, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, {atom("_NET_WM_WINDOW_TYPE_DIALOG")});
}

void call_attention_to(WindowId id) {
    NativeWindow* window = find_window(id);
    if (!window) return;
    XRaiseWindow(display(), window->outer);
    take_focus(*window);
}

// A dialog of the layers above gets its own events, but Escape is the user's way to cancel it.
bool closes_on_escape(const Event& event) {
    bool is_escape = event.kind == Event::Kind::key_down && event.key == key::escape &&
                     !event.state.control && !event.state.alt;
    if (is_escape)
        post(Event{.kind = Event::Kind::close_requested, .window = event.window, .time = event.time});
    return is_escape;
}

}  // namespace

void begin_modal(Window& window, ModalHandler* handler) {
    DisplayLock lock;
    introduce_as_dialog(window.native());
    make_modal(window.id(), handler);
    window.show();
    window.raise();
}

void end_modal(Window& window) {
    DisplayLock lock;
    forget_modal_window(window.id());
    wake_event_loop();
}

void hold_older_windows(Window& window) {
    DisplayLock lock;
    make_modal(window.id(), nullptr);
}

void forget_modal_window(WindowId window) {
    std::erase_if(modal_windows(), [=](auto& entry) { return entry.window == window; });
    pass_on_released_closes();
}

bool is_modal(WindowId window) { return modal_window(window); }

bool offer_to_modal_windows(const Event& event) {
    if (modal_windows().empty()) return false;
    auto [newest, handler, newest_held] = modal_windows().back();
    if (event.window > newest_held) return false;
    if (event.window == newest && !handler) return closes_on_escape(event);

    using enum Event::Kind;
    bool blocked = event.window != newest;
    switch (event.kind) {
        case drag_entered:
        case drag_moved:
        case dropped: answer_drag(event, drop_effect::none); return true;
        case drag_left: return true;
        case close_requested:
            if (blocked) hold_close(event.window);
            [[fallthrough]];
        case button_down:
            if (blocked) call_attention_to(newest);
            break;
        case button_up:
        case wheel_turned:
        case pointer_moved:
        case key_down:
        case key_up: break;
        default: blocked = false;
    }
    if (blocked) return true;
    ModalWindow* modal = modal_window(event.window);
    if (!modal || !modal->handler) return false;
    modal->handler->handle(event);
    return true;
}

}  // namespace platform
