#include "platform/modal.h"

#include <algorithm>

#include "platform/drag.h"
#include "platform/x11/event_loop.h"
#include "platform/x11/focus.h"

namespace platform {
namespace {

// The last one is the newest, and the one that gets the input. A window without a handler has its events
// delivered.
std::map<WindowId, ModalHandler*>& modal_windows() {
    static auto& windows = *new std::map<WindowId, ModalHandler*>;
    return windows;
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
    modal_windows()[window.id()] = handler;
    window.show();
    window.raise();
}

void end_modal(Window& window) {
    DisplayLock lock;
    modal_windows().erase(window.id());
    wake_event_loop();
}

void hold_older_windows(Window& window) {
    DisplayLock lock;
    modal_windows()[window.id()] = nullptr;
}

void forget_modal_window(WindowId window) { modal_windows().erase(window); }

bool is_modal(WindowId window) { return modal_windows().contains(window); }

bool offer_to_modal_windows(const Event& event) {
    if (modal_windows().empty()) return false;
    auto [newest, handler] = *modal_windows().rbegin();
    if (event.window > newest) return false;
    if (event.window == newest && !handler) return closes_on_escape(event);

    using enum Event::Kind;
    bool blocked = event.window < newest;
    switch (event.kind) {
        case drag_entered:
        case drag_moved:
        case dropped: answer_drag(event, drop_effect::none); return true;
        case drag_left: return true;
        case button_down:
        case close_requested:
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
    if (!is_modal(event.window)) return false;
    modal_windows()[event.window]->handle(event);
    return true;
}

}  // namespace platform
