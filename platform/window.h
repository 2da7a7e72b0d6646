// Windows on the X display, which is opened when the first one is made. If there is no display, the process
// says so in one line and ends with status 1.
//
// A window keeps its own record of where it is. Placing it updates the record at once, so geometry() is right
// without waiting for the server, and only changes that come from outside are reported as events. Windows
// hold no pixels: damage becomes a paint event, which is answered with present().
//
// Any thread may call these functions; one thread takes the events.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/event.h"
#include "platform/geometry.h"

namespace platform {

class Surface;
struct NativeWindow;

enum class WindowKind {
    standard,      // top level, framed by the window manager
    popup,         // top level, without any frame, unknown to the window manager
    child,         // inside its parent's client area
    framed_child,  // likewise, with a caption and a sizing border
};

struct WindowGeometry {
    Rect client;      // on the screen
    Rect outer;       // on the screen, frame included
    Point in_parent;  // of the client area: in the parent's client area for a child, else on the screen

    bool operator==(const WindowGeometry&) const = default;
};

class Window {
public:
    // The window starts hidden and empty. All kinds but `standard` need a parent, and should be deleted
    // before it: a child that outlives its parent is inert. Making a window ends the pointer capture, so that
    // a menu opened by a press gets the release.
    explicit Window(WindowKind kind, Window* parent = nullptr);
    ~Window();

    WindowId id() const;
    WindowGeometry geometry() const;
    bool is_visible() const;

    void set_title(std::string_view title);
    void show();
    void hide();
    void raise();  // a top-level window also takes the keyboard focus, and the windows that it owns come too
    void lower();

    // A standard window that belongs to another, such as a dialog about it, stays above it.
    void keep_above(const Window& owner);

    // The position is that of the outer corner, on the screen or in a child's parent; the size is the client
    // area's. Negative sizes count as 0.
    void move(Point position);
    void resize(Size size);
    void place(Point position, Size size);

    void set_wait_cursor(bool waiting);

    void invalidate(Rect area);

    // Forgets the damage that waits, if all of it lies in the area, which a paint in progress is still to
    // draw; answers what it forgot, or nothing.
    Rect forget_damage_within(Rect area);

    // Copies an image surface to the same place in the client area.
    void present(const Surface& image);

    // Rubber-band feedback, straight on the screen: drawing a figure again removes it.
    void xor_line(Point from, Point to);
    void xor_rect(Rect rect);
    void set_xor_clip(std::optional<Rect> within, Rect excluded);

    NativeWindow& native() const { return *native_; }

private:
    std::unique_ptr<NativeWindow> native_;
};

// Our top-level window that is visible at this point of the screen, or 0.
WindowId top_level_window_at(Point screen_position);

// Whether a left press is still sending all pointer events to its window.
bool pointer_is_captured();

// 440 Hz for a tenth of a second; silent while the display is not open.
void ring_bell();

}  // namespace platform
