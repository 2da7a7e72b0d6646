#include "platform/window.h"

#include <X11/cursorfont.h>
#include <unistd.h>

#include "platform/encoding.h"
#include "platform/modal.h"
#include "platform/x11/child_frame.h"
#include "platform/x11/drop_target.h"
#include "platform/x11/focus.h"
#include "platform/x11/native_window.h"
#include "platform/x11/pointer.h"

namespace platform {
namespace {

constexpr long pointer_events = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
constexpr long outer_events =
    pointer_events | ExposureMask | StructureNotifyMask | EnterWindowMask | LeaveWindowMask;
constexpr long keyboard_events = KeyPressMask | KeyReleaseMask;

// The window has no background, so that nothing flickers between an exposure and its paint.
XID create_handle(XID container, long event_mask, bool unmanaged = false) {
    XSetWindowAttributes attributes{};
    attributes.event_mask = event_mask;
    attributes.override_redirect = unmanaged;
    attributes.cursor = standard_cursor(XC_left_ptr);
    return XCreateWindow(display(), container, 0, 0, 1, 1, 0, CopyFromParent, InputOutput, CopyFromParent,
                         CWEventMask | CWOverrideRedirect | CWCursor, &attributes);
}

void introduce_to_window_manager(XID handle) {
    char name[] = "vorn";
    char class_name[] = "Vorn";
    XClassHint class_hint{name, class_name};
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMProperties(display(), handle, nullptr, nullptr, nullptr, 0, nullptr, &hints, &class_hint);
    write_words(handle, atom("WM_PROTOCOLS"), XA_ATOM, {atom("WM_DELETE_WINDOW")});
    write_words(handle, atom("_NET_WM_PID"), XA_CARDINAL, {static_cast<unsigned long>(getpid())});
}

// Until the window manager has framed a window, the best guess is that it will look like the others.
Insets expected_frame() {
    for (auto [id, window] : all_windows())
        if (window->kind == WindowKind::standard && window->mapped) return window->insets;
    return {};
}

void create_handles(NativeWindow& window, XID container) {
    switch (window.kind) {
        case WindowKind::standard:
            window.client = window.outer = create_handle(
                root_window(), outer_events | keyboard_events | FocusChangeMask | PropertyChangeMask);
            window.insets = expected_frame();
            introduce_to_window_manager(window.client);
            accept_drops(window.client);
            break;
        case WindowKind::popup:
            window.client = window.outer = create_handle(root_window(), outer_events | keyboard_events, true);
            accept_drops(window.client);
            break;
        case WindowKind::child:
            if (container) window.client = window.outer = create_handle(container, outer_events);
            break;
        case WindowKind::framed_child:
            if (!container) break;
            window.outer = create_handle(container, outer_events);
            window.client = create_handle(window.outer, pointer_events | ExposureMask);
            window.insets = child_frame_insets;
            XMapWindow(display(), window.client);
            break;
    }
}

// The window manager's frame around the window, if it has one.
XID outermost_ancestor(XID handle) {
    XID root, parent;
    XID* children;
    unsigned count;
    if (!XQueryTree(display(), handle, &root, &parent, &children, &count)) return None;
    if (children) XFree(children);
    return parent == root ? handle : outermost_ancestor(parent);
}

void restack(NativeWindow& window, int (*request)(Display*, XID)) {
    if (window.outer) request(display(), window.outer);
    XFlush(display());
}

}  // namespace

Window::Window(WindowKind kind, Window* parent) : native_(std::make_unique<NativeWindow>()) {
    DisplayLock lock;
    static WindowId last_id = 0;
    native_->id = ++last_id;
    native_->kind = kind;
    native_->parent = parent ? parent->id() : 0;
    create_handles(*native_, parent ? parent->native_->client : None);
    all_windows()[native_->id] = native_.get();
    release_capture();
}

Window::~Window() {
    DisplayLock lock;
    XID handle = native_->outer;
    native_->retire();
    all_windows().erase(native_->id);
    forget_modal_window(native_->id);
    if (native_->xor_context) XFreeGC(display(), native_->xor_context);
    if (handle) XDestroyWindow(display(), handle);
    XFlush(display());
}

WindowId Window::id() const { return native_->id; }

WindowGeometry Window::geometry() const {
    DisplayLock lock;
    return native_->geometry();
}

bool Window::is_visible() const {
    DisplayLock lock;
    return native_->shown;
}

void Window::set_title(std::string_view title) {
    DisplayLock lock;
    native_->title = title;
    if (!native_->client) return;
    write_bytes(native_->client, XA_WM_NAME, XA_STRING, title);
    write_bytes(native_->client, atom("_NET_WM_NAME"), atom("UTF8_STRING"), to_utf8(title));
    if (native_->kind == WindowKind::framed_child) paint_child_frame(*native_);
    XFlush(display());
}

void Window::show() {
    DisplayLock lock;
    if (!native_->outer || native_->shown) return;
    if (native_->kind == WindowKind::standard) native_->place(native_->position, native_->size);
    native_->shown = true;
    // No window manager keeps a pop-up above its owner.
    (native_->kind == WindowKind::popup ? XMapRaised : XMapWindow)(display(), native_->outer);
    XSync(display(), False);
}

void Window::hide() {
    DisplayLock lock;
    if (!native_->outer || !native_->shown) return;
    native_->shown = false;
    if (native_->kind == WindowKind::standard)
        XWithdrawWindow(display(), native_->outer, DefaultScreen(display()));
    else
        XUnmapWindow(display(), native_->outer);
    give_up_focus(*native_);
    XSync(display(), False);
}

void Window::raise() {
    DisplayLock lock;
    if (native_->client && !native_->is_child()) take_focus(*native_);
    restack(*native_, XRaiseWindow);
    // A window manager keeps them there by itself; without one, nobody else does.
    for (auto [id, window] : all_windows())
        if (window->kind == WindowKind::standard && window->parent == native_->id && window->shown)
            restack(*window, XRaiseWindow);
}

void Window::keep_above(const Window& owner) {
    DisplayLock lock;
    if (native_->kind != WindowKind::standard || !native_->client || !owner.native_->client) return;
    native_->parent = owner.id();
    XSetTransientForHint(display(), native_->client, owner.native_->client);
    XFlush(display());
}

void Window::lower() {
    DisplayLock lock;
    restack(*native_, XLowerWindow);
}

void Window::move(Point position) {
    DisplayLock lock;
    native_->place(position, native_->size);
}

void Window::resize(Size size) {
    DisplayLock lock;
    native_->place(native_->position, size);
}

void Window::place(Point position, Size size) {
    DisplayLock lock;
    native_->place(position, size);
}

void Window::set_wait_cursor(bool waiting) {
    DisplayLock lock;
    if (!native_->client) return;
    XDefineCursor(display(), native_->client, standard_cursor(waiting ? XC_watch : XC_left_ptr));
    XFlush(display());
}

WindowId top_level_window_at(Point screen_position) {
    DisplayLock lock;
    if (!display_is_open()) return 0;
    std::vector<XID> stack = windows_under(screen_position);
    for (auto [id, window] : all_windows())
        if (!stack.empty() && window->shown && !window->is_child() &&
            outermost_ancestor(window->client) == stack[0])
            return id;
    return 0;
}

void ring_bell() {
    DisplayLock lock;
    if (!display_is_open()) return;
    auto tune = [](int pitch, int duration) {
        XKeyboardControl control{};
        control.bell_pitch = pitch;
        control.bell_duration = duration;
        XChangeKeyboardControl(display(), KBBellPitch | KBBellDuration, &control);
    };
    XKeyboardState usual;
    XGetKeyboardControl(display(), &usual);
    tune(440, 100);
    XBell(display(), 0);
    tune(usual.bell_pitch, usual.bell_duration);
    XFlush(display());
}

}  // namespace platform
