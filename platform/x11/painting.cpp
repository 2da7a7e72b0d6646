// How pixels reach a window: damage, images and rubber bands.

#include <algorithm>
#include <bit>
#include <utility>

#include "platform/surface.h"
#include "platform/x11/native_window.h"

namespace platform {
namespace {

// What the protocol's 16-bit coordinates can name.
constexpr Rect addressable{0, 0, 32767, 32767};

unsigned long scale_into(unsigned long mask, unsigned component) {
    return component * (mask >> std::countr_zero(mask)) / 255 << std::countr_zero(mask);
}

bool has_our_layout(const XImage& image) {
    return image.bits_per_pixel == 32 && image.red_mask == 0xff0000 && image.blue_mask == 0xff;
}

void convert_pixels(const std::uint32_t* words, XImage& image) {
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++, words++)
            XPutPixel(&image, x, y,
                      scale_into(image.red_mask, *words >> 16 & 0xff) |
                          scale_into(image.green_mask, *words >> 8 & 0xff) |
                          scale_into(image.blue_mask, *words & 0xff));
}

GC xor_context(NativeWindow& window) {
    if (!window.xor_context) {
        XGCValues values{};
        values.function = GXxor;
        values.foreground = WhitePixel(display(), DefaultScreen(display()));
        values.cap_style = CapNotLast;
        window.xor_context =
            XCreateGC(display(), window.client, GCFunction | GCForeground | GCCapStyle, &values);
    }
    return window.xor_context;
}

}  // namespace

void put_image(XID drawable, const Surface& surface) {
    const std::uint32_t* words = surface.words();
    if (!words) return;
    Rect box = surface.bounds();
    int screen = DefaultScreen(display());
    XImage* image = XCreateImage(display(), DefaultVisual(display(), screen), DefaultDepth(display(), screen),
                                 ZPixmap, 0, nullptr, box.width(), box.height(), 32, 0);
    if (!image) return;
    std::vector<char> converted;
    if (has_our_layout(*image)) {
        image->byte_order = LSBFirst;
        image->data = const_cast<char*>(reinterpret_cast<const char*>(words));
    } else {
        converted.resize(image->bytes_per_line * image->height);
        image->data = converted.data();
        convert_pixels(words, *image);
    }
    XPutImage(display(), drawable, DefaultGC(display(), screen), image, 0, 0, box.left, box.top, box.width(),
              box.height());
    XFlush(display());
    image->data = nullptr;
    XDestroyImage(image);
}

void Window::invalidate(Rect area) {
    DisplayLock lock;
    // A window that is not on the screen is exposed whole when it gets there.
    if (native_->mapped)
        native_->damage = native_->damage.united(area.intersected(Rect::at({}, native_->size)));
}

Rect Window::forget_damage_within(Rect area) {
    DisplayLock lock;
    if (native_->damage.empty() || native_->damage.intersected(area) != native_->damage) return {};
    return std::exchange(native_->damage, {});
}

void Window::present(const Surface& image) {
    DisplayLock lock;
    if (native_->client) put_image(native_->client, image);
}

void Window::xor_line(Point from, Point to) {
    DisplayLock lock;
    if (!native_->client) return;
    auto limited = [](int coordinate) {
        return std::clamp(coordinate, -addressable.right, addressable.right);
    };
    XDrawLine(display(), native_->client, xor_context(*native_), limited(from.x), limited(from.y),
              limited(to.x), limited(to.y));
    XFlush(display());
}

void Window::xor_rect(Rect rect) {
    DisplayLock lock;
    rect = rect.normalized().intersected(addressable);
    if (!native_->client || rect.empty()) return;
    XFillRectangle(display(), native_->client, xor_context(*native_), rect.left, rect.top, rect.width(),
                   rect.height());
    XFlush(display());
}

void Window::set_xor_clip(std::optional<Rect> within, Rect excluded) {
    DisplayLock lock;
    if (!native_->client) return;
    Rect area = within.value_or(addressable).normalized().intersected(addressable);
    Rect hole = excluded.normalized().intersected(area);
    if (hole.empty()) hole = Rect::at(area.origin(), {});

    std::vector<XRectangle> pieces;
    for (Rect piece :
         {Rect{area.left, area.top, area.right, hole.top}, Rect{area.left, hole.top, hole.left, hole.bottom},
          Rect{hole.right, hole.top, area.right, hole.bottom},
          Rect{area.left, hole.bottom, area.right, area.bottom}})
        if (!piece.empty())
            pieces.push_back({short(piece.left), short(piece.top), std::uint16_t(piece.width()),
                              std::uint16_t(piece.height())});
    XSetClipRectangles(display(), xor_context(*native_), 0, 0, pieces.data(), pieces.size(), Unsorted);
}

}  // namespace platform
