#include "platform/x11/child_frame.h"

#include <algorithm>

#include "platform/surface.h"
#include "platform/x11/event_loop.h"

namespace platform {
namespace {

constexpr int border = child_frame_insets.left;
constexpr Size least_client_size{40, 0};
constexpr Color frame_color = 0xd9d9d9;
constexpr Color edge_color = 0x707070;
constexpr Color caption_color = 0x2f6fc4;

Rect caption(const NativeWindow& window) {
    return {border, border, window.outer_size().width - border, child_frame_insets.top - 1};
}

Rect close_box(const NativeWindow& window) {
    Rect box = caption(window);
    box.left = box.right - box.height();
    return box;
}

// Which edges follow the pointer; all four when the window is held by its caption.
struct Grip {
    WindowId window = 0;
    Point start;
    Rect client;
    bool left = false, top = false, right = false, bottom = false;
};

Grip grip_at(const NativeWindow& window, Point point, Point screen_position) {
    Rect inside = Rect::at({}, window.outer_size()).inset(border);
    bool whole = inside.contains(point);
    return {window.id,
            screen_position,
            Rect::at(window.position, window.size),
            whole || point.x < inside.left,
            whole || point.y < inside.top,
            whole || point.x >= inside.right,
            whole || point.y >= inside.bottom};
}

void follow_pointer(NativeWindow& window, const Grip& grip, Point screen_position) {
    Point delta = screen_position - grip.start;
    Rect area = grip.client;
    if (grip.left) area.left += delta.x;
    if (grip.top) area.top += delta.y;
    if (grip.right) area.right += delta.x;
    if (grip.bottom) area.bottom += delta.y;
    if (!grip.right) area.left = std::min(area.left, area.right - least_client_size.width);
    if (!grip.bottom) area.top = std::min(area.top, area.bottom - least_client_size.height);
    if (!grip.left) area.right = std::max(area.right, area.left + least_client_size.width);

    bool resized = area.size() != window.size;
    window.place(area.origin(), area.size());
    post(resized ? Event::Kind::resized : Event::Kind::moved, window);
}

}  // namespace

void paint_child_frame(const NativeWindow& window) {
    Surface image(Rect::at({}, window.outer_size()));
    Rect title = caption(window);
    Rect cross = close_box(window).inset(6);
    image.draw_rect(image.bounds(), frame_color, {edge_color});
    image.fill_rect(title, caption_color);
    image.draw_line(cross.origin(), {cross.right, cross.bottom}, {white, 2});
    image.draw_line({cross.right, cross.top}, {cross.left, cross.bottom}, {white, 2});
    image.set_clip({title.left, title.top, close_box(window).left, title.bottom});
    image.draw_text({title.left + 5, title.bottom - 5}, window.title, white);
    put_image(window.outer, image);
}

void handle_child_frame_pointer(NativeWindow& window, const XEvent& event) {
    static Grip grip;
    if (event.type == MotionNotify) {
        if (grip.window == window.id && event.xmotion.state & Button1Mask)
            follow_pointer(window, grip, {event.xmotion.x_root, event.xmotion.y_root});
        return;
    }
    const XButtonEvent& button = event.xbutton;
    if (button.button != Button1) return;
    bool on_close_box = close_box(window).contains({button.x, button.y});
    if (event.type == ButtonPress) {
        XRaiseWindow(display(), window.outer);
        grip = on_close_box ? Grip{} : grip_at(window, {button.x, button.y}, {button.x_root, button.y_root});
    } else {
        if (on_close_box && !grip.window) post(Event::Kind::close_requested, window);
        grip = {};
    }
}

}  // namespace platform
