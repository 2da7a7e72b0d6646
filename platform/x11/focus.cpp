#include "platform/x11/focus.h"

#include "platform/x11/event_loop.h"
#include "platform/x11/pointer.h"

namespace platform {
namespace {

WindowId server_focus = 0;
WindowId borrowing_popup = 0;
WindowId reported_focus = 0;

void report_change() {
    WindowId current = server_focus && borrowing_popup ? borrowing_popup : server_focus;
    if (current == reported_focus) return;
    if (NativeWindow* loser = find_window(reported_focus)) post(Event::Kind::focus_lost, *loser);
    if (NativeWindow* winner = find_window(current)) post(Event::Kind::focus_gained, *winner);
    reported_focus = current;
}

void request_server_focus(NativeWindow& window) {
    window.wants_focus = !window.mapped;
    if (!window.mapped) return;
    if (has_window_manager()) {
        constexpr unsigned long from_application = 1;
        send_message(root_window(),
                     {window.client, "_NET_ACTIVE_WINDOW", {from_application, last_input_time()}},
                     SubstructureRedirectMask | SubstructureNotifyMask);
    } else {
        XSetInputFocus(display(), window.client, RevertToPointerRoot, CurrentTime);
    }
}

}  // namespace

NativeWindow* focused_window() { return find_window(reported_focus); }

void take_focus(NativeWindow& top_level) {
    if (top_level.kind == WindowKind::popup) {
        if (top_level.shown) borrowing_popup = top_level.id;
    } else {
        borrowing_popup = 0;
        request_server_focus(top_level);
    }
    report_change();
}

void focus_on_click(NativeWindow& top_level) {
    bool is_popup = top_level.kind == WindowKind::popup;
    borrowing_popup = is_popup ? top_level.id : 0;
    if (!is_popup && top_level.id != server_focus && !has_window_manager()) request_server_focus(top_level);
    report_change();
}

void focus_newly_mapped(NativeWindow& window) {
    if (window.kind != WindowKind::standard) return;
    if (window.wants_focus || (!server_focus && !has_window_manager())) request_server_focus(window);
}

static NativeWindow* newest_shown_standard_window() {
    NativeWindow* newest = nullptr;
    for (const auto& [id, window] : all_windows())
        if (window->kind == WindowKind::standard && window->shown) newest = window;
    return newest;
}

void give_up_focus(NativeWindow& window) {
    window.wants_focus = false;
    if (borrowing_popup == window.id) borrowing_popup = 0;
    if (server_focus == window.id) {
        server_focus = 0;
        NativeWindow* heir = newest_shown_standard_window();
        if (heir && !has_window_manager()) request_server_focus(*heir);
    }
    report_change();
}

void handle_focus_event(NativeWindow& window, const XFocusChangeEvent& event) {
    if (event.mode == NotifyGrab || event.mode == NotifyUngrab) return;
    if (event.detail == NotifyInferior || event.detail == NotifyPointer) return;
    if (event.type == FocusIn) {
        server_focus = window.id;
    } else if (server_focus == window.id) {
        server_focus = 0;
        borrowing_popup = 0;
    }
    report_change();
}

}  // namespace platform
