#include "platform/x11/connection.h"

#include <X11/XKBlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <span>

namespace platform {
namespace {

struct Connection {
    std::recursive_mutex mutex;
    int sleepers = 0;
    int alarm = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    Display* display = nullptr;
    XID messenger = None;
    std::map<std::string, Atom, std::less<>> atoms;
};

// Never destroyed: other threads may still be running while the process exits.
Connection& connection() {
    static Connection& instance = *new Connection;
    return instance;
}

// Other programs' windows can vanish between any two requests, so a refused request is no fault of ours.
int ignore_error(Display*, XErrorEvent*) { return 0; }

int report_lost_connection(Display*) {
    std::fputs("vorn: the connection to the display was lost\n", stderr);
    std::fflush(nullptr);
    _exit(1);
}

Display* open_display() {
    Display* opened = XOpenDisplay(nullptr);
    if (!opened || DefaultVisual(opened, DefaultScreen(opened))->c_class != TrueColor) {
        const char* name = XDisplayName(nullptr);
        std::fflush(stdout);
        if (*name)
            std::fprintf(stderr, "vorn: cannot open the display \"%s\"%s\n", name,
                         opened ? " in true colour" : "");
        else
            std::fputs("vorn: cannot open a display: DISPLAY is not set\n", stderr);
        std::exit(1);
    }
    XSetErrorHandler(ignore_error);
    XSetIOErrorHandler(report_lost_connection);
    XkbSetDetectableAutoRepeat(opened, True, nullptr);
    return opened;
}

void poll_until(std::span<pollfd> files, Instant deadline) {
    auto timeout = [&] {
        return deadline == no_deadline ? -1 : int(std::clamp<Instant>(deadline - now(), 0, INT_MAX));
    };
    while (poll(files.data(), files.size(), timeout()) < 0 && errno == EINTR) continue;
}

}  // namespace

Instant now() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

DisplayLock::DisplayLock() { connection().mutex.lock(); }

DisplayLock::~DisplayLock() {
    if (connection().sleepers > 0) interrupt_sleep();
    connection().mutex.unlock();
}

void DisplayLock::sleep_until(Instant deadline) {
    Connection& state = connection();
    if (state.display && XPending(state.display)) return;
    pollfd files[] = {{state.alarm, POLLIN, 0},
                      {state.display ? ConnectionNumber(state.display) : -1, POLLIN, 0}};
    state.sleepers++;
    state.mutex.unlock();
    poll_until(files, deadline);
    state.mutex.lock();
    state.sleepers--;
    eventfd_t ignored;
    if (files[0].revents) eventfd_read(state.alarm, &ignored);
}

void interrupt_sleep() { eventfd_write(connection().alarm, 1); }

bool display_is_open() { return connection().display != nullptr; }

Display* display() {
    if (!display_is_open()) connection().display = open_display();
    return connection().display;
}

XID root_window() { return DefaultRootWindow(display()); }

XID messenger_window() {
    XID& messenger = connection().messenger;
    if (!messenger) {
        messenger = XCreateSimpleWindow(display(), root_window(), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(display(), messenger, PropertyChangeMask);
    }
    return messenger;
}

Atom atom(const char* name) {
    auto& atoms = connection().atoms;
    auto known = atoms.find(name);
    return known != atoms.end() ? known->second : atoms[name] = XInternAtom(display(), name, False);
}

bool has_window_manager() {
    XWindowAttributes root;
    return XGetWindowAttributes(display(), root_window(), &root) &&
           root.all_event_masks & SubstructureRedirectMask;
}

// The server tells its time only in events, so we cause one.
Time server_time() {
    Atom probe = atom("VORN_TIME");
    write_bytes(messenger_window(), probe, XA_STRING, "");
    auto change = wait_for_event(now() + 1000, [&](const XEvent& event) {
        return event.type == PropertyNotify && event.xproperty.atom == probe;
    });
    return change ? change->xproperty.time : CurrentTime;
}

std::optional<Property> read_property(XID window, Atom name, std::size_t byte_limit) {
    Property property;
    int format;
    unsigned long count, bytes_left;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display(), window, name, 0, byte_limit / 4, False, AnyPropertyType, &property.type,
                           &format, &count, &bytes_left, &data) != Success)
        return std::nullopt;
    if (format == 8) property.bytes.assign(data, data + count);
    if (format == 32)
        property.words.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    if (data) XFree(data);
    if (property.type == None || bytes_left > 0) return std::nullopt;
    return property;
}

std::vector<unsigned long> read_words(XID window, Atom name) {
    return read_property(window, name).value_or(Property{}).words;
}

void write_bytes(XID window, Atom name, Atom type, std::string_view bytes) {
    XChangeProperty(display(), window, name, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

void write_words(XID window, Atom name, Atom type, const std::vector<unsigned long>& words) {
    XChangeProperty(display(), window, name, type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(words.data()), words.size());
}

void send_message(XID destination, const Message& message, long event_mask) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = message.window;
    event.xclient.message_type = atom(message.type);
    event.xclient.format = 32;
    std::ranges::copy(message.words, event.xclient.data.l);
    XSendEvent(display(), destination, False, event_mask, &event);
    XFlush(display());
}

std::optional<XEvent> wait_for_event(Instant deadline, std::function<bool(const XEvent&)> matches) {
    auto test = [](Display*, XEvent* event, XPointer argument) -> Bool {
        return (*reinterpret_cast<decltype(matches)*>(argument))(*event);
    };
    for (XEvent event;;) {
        // Flushing can read events too, so it comes before the search and not, as Xlib has it, after.
        XFlush(display());
        if (XCheckIfEvent(display(), &event, test, reinterpret_cast<XPointer>(&matches))) return event;
        if (now() >= deadline) return std::nullopt;
        pollfd server[] = {{ConnectionNumber(display()), POLLIN, 0}};
        poll_until(server, std::min(deadline, now() + 50));
    }
}

std::vector<XID> windows_under(Point screen_position) {
    std::vector<XID> windows;
    Point inside;
    XID child = root_window();
    while (XTranslateCoordinates(display(), root_window(), child, screen_position.x, screen_position.y,
                                 &inside.x, &inside.y, &child) &&
           child)
        windows.push_back(child);
    return windows;
}

}  // namespace platform
