#include "platform/x11/native_window.h"

#include <algorithm>

#include "platform/x11/child_frame.h"
#include "platform/x11/event_loop.h"
#include "platform/x11/focus.h"

namespace platform {
namespace {

constexpr int greatest_coordinate = 32767;

// X has no empty windows.
Size at_least_one(Size size) { return {std::max(size.width, 1), std::max(size.height, 1)}; }

void move_and_resize(XID handle, Point position, Size size) {
    size = at_least_one(size);
    XMoveResizeWindow(display(), handle, position.x, position.y, size.width, size.height);
}

// Without this a window manager places a new window where it likes.
void insist_on_placement(const NativeWindow& window) {
    XSizeHints hints{};
    hints.flags = USPosition | USSize | PWinGravity;
    hints.x = window.position.x;
    hints.y = window.position.y;
    hints.win_gravity = NorthWestGravity;
    XSetWMNormalHints(display(), window.client, &hints);
}

Insets frame_extents(XID handle) {
    auto extents = read_words(handle, atom("_NET_FRAME_EXTENTS"));
    if (extents.size() != 4) return {};
    return {
        .left = int(extents[0]), .top = int(extents[2]), .right = int(extents[1]), .bottom = int(extents[3])};
}

// A standard window fits on the screen and lies on it, whatever a program or a damaged setting asked for.
void keep_on_screen(NativeWindow& window) {
    const int screen = DefaultScreen(display());
    const Size room{DisplayWidth(display(), screen) - window.insets.left - window.insets.right,
                    DisplayHeight(display(), screen) - window.insets.top - window.insets.bottom};
    window.size = {std::min(window.size.width, room.width), std::min(window.size.height, room.height)};
    window.position = {std::clamp(window.position.x, 0, std::max(room.width - window.size.width, 0)),
                       std::clamp(window.position.y, 0, std::max(room.height - window.size.height, 0))};
}

void handle_protocol_message(NativeWindow& window, const XClientMessageEvent& message) {
    if (message.message_type == atom("WM_PROTOCOLS") && Atom(message.data.l[0]) == atom("WM_DELETE_WINDOW"))
        post(Event::Kind::close_requested, window);
}

}  // namespace

std::map<WindowId, NativeWindow*>& all_windows() {
    static auto& windows = *new std::map<WindowId, NativeWindow*>;
    return windows;
}

NativeWindow* find_window(WindowId id) {
    auto entry = all_windows().find(id);
    return entry != all_windows().end() && entry->second->client ? entry->second : nullptr;
}

NativeWindow* find_window_by_handle(XID handle) {
    for (auto [id, window] : all_windows())
        if (handle && (window->client == handle || window->outer == handle)) return window;
    return nullptr;
}

NativeWindow* window_at(Point screen_position) {
    std::vector<XID> stack = windows_under(screen_position);
    NativeWindow* window = stack.empty() ? nullptr : find_window_by_handle(stack.back());
    return window && window->client == stack.back() ? window : nullptr;
}

WindowGeometry NativeWindow::geometry() const {
    const NativeWindow* container = is_child() ? find_window(parent) : nullptr;
    Point corner = container ? container->geometry().client.origin() + position : position;
    Point frame{insets.left, insets.top};
    return {Rect::at(corner + frame, size), Rect::at(corner, outer_size()), position + frame};
}

NativeWindow& NativeWindow::top_level() {
    NativeWindow* container = is_child() ? find_window(parent) : nullptr;
    return container ? container->top_level() : *this;
}

void NativeWindow::place(Point new_position, Size new_size) {
    auto limited = [](int value, int least) { return std::clamp(value, least, greatest_coordinate); };
    position = {limited(new_position.x, -greatest_coordinate), limited(new_position.y, -greatest_coordinate)};
    size = {limited(new_size.width, 0), limited(new_size.height, 0)};
    if (!client) return;

    if (kind == WindowKind::standard) keep_on_screen(*this);
    if (kind == WindowKind::standard && !shown) insist_on_placement(*this);
    placement_serial = NextRequest(display());
    if (outer == client) {
        move_and_resize(client, position, size);
    } else {
        move_and_resize(outer, position, outer_size());
        move_and_resize(client, {insets.left, insets.top}, size);
    }
    XFlush(display());
}

// Asks the server, because the coordinates in its events are relative to whatever frame the window is in.
void NativeWindow::follow_server() {
    XWindowAttributes attributes;
    Point origin;
    XID child;
    if (kind != WindowKind::standard || !mapped || !XGetWindowAttributes(display(), client, &attributes) ||
        !XTranslateCoordinates(display(), client, root_window(), 0, 0, &origin.x, &origin.y, &child))
        return;

    WindowGeometry before = geometry();
    insets = frame_extents(client);
    position = origin - Point{insets.left, insets.top};
    Size actual{attributes.width, attributes.height};
    if (actual != at_least_one(size)) {
        size = actual;
        post(Event::Kind::resized, *this);
    } else if (geometry() != before) {
        post(Event::Kind::moved, *this);
    }
}

void NativeWindow::retire() {
    if (!client) return;
    for (auto [other_id, other] : all_windows())
        if (other->is_child() && other->parent == id) other->retire();
    shown = mapped = false;
    client = outer = None;
    damage = {};
    give_up_focus(*this);
}

void handle_window_event(NativeWindow& window, const XEvent& event) {
    switch (event.type) {
        case Expose: {
            const XExposeEvent& area = event.xexpose;
            if (area.window != window.client) return paint_child_frame(window);
            window.damage = window.damage.united(Rect::at({area.x, area.y}, {area.width, area.height}));
            break;
        }
        case MapNotify:
            window.mapped = true;
            window.follow_server();
            focus_newly_mapped(window);
            break;
        case UnmapNotify: window.mapped = false; break;
        case ConfigureNotify:
            if (long(event.xany.serial - window.placement_serial) >= 0) window.follow_server();
            break;
        case PropertyNotify:
            if (event.xproperty.atom == atom("_NET_FRAME_EXTENTS")) window.follow_server();
            break;
        case DestroyNotify:
            window.retire();
            post(Event::Kind::destroyed, window);
            break;
        case ClientMessage: handle_protocol_message(window, event.xclient); break;
    }
}

}  // namespace platform
