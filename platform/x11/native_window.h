// Our record of one window, and the table of all of them.
#pragma once

#include <map>

#include "platform/window.h"
#include "platform/x11/connection.h"

namespace platform {

// How far a frame reaches beyond the client area.
struct Insets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct NativeWindow {
    WindowId id = 0;
    WindowKind kind = WindowKind::standard;
    WindowId parent = 0;  // the owner, for a pop-up or a standard window that stays above another
    XID client = None;    // None once the window is inert
    XID outer = None;     // the client itself, except for a framed child
    std::string title;

    Point position;  // of the outer corner
    Size size;       // of the client area
    Insets insets;
    unsigned long placement_serial = 0;  // the server's reports from before this request are out of date

    bool shown = false;   // as we asked
    bool mapped = false;  // as the server last said
    bool wants_focus = false;
    bool pointer_has_left = false;  // and has not been reported yet
    Rect damage;
    GC xor_context = nullptr;

    bool is_child() const { return kind == WindowKind::child || kind == WindowKind::framed_child; }
    Size outer_size() const {
        return {insets.left + size.width + insets.right, insets.top + size.height + insets.bottom};
    }
    WindowGeometry geometry() const;
    NativeWindow& top_level();

    void place(Point new_position, Size new_size);

    // Brings the record of a standard window up to date with what the window manager has done to it.
    void follow_server();

    // Makes the window and its children inert; its X window is gone or about to go.
    void retire();
};

// In the order of their making.
std::map<WindowId, NativeWindow*>& all_windows();

// Neither finds an inert window.
NativeWindow* find_window(WindowId id);
NativeWindow* find_window_by_handle(XID client_or_outer);

// The innermost of our windows whose client area is visible at this point.
NativeWindow* window_at(Point screen_position);

void put_image(XID drawable, const Surface& image);

// Exposure, mapping, placement and the window manager's requests.
void handle_window_event(NativeWindow& window, const XEvent& event);

}  // namespace platform
