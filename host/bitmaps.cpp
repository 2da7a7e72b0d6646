#include <algorithm>
#include <cmath>

#include "host/colors.h"
#include "host/host_window.h"
#include "host/primitives.h"

namespace vorn {

using platform::Color;

// Programs can write the sizes of pixmaps and bitmaps, so they are checked against the arrays at every use.
static int checked_area(int width, int height, int capacity) {
    if (width < 0 || height < 0 || std::int64_t{width} * height > capacity) index_out_of_bounds();
    return width * height;
}

static Color* pixels_in(Text* bits) { return bits ? reinterpret_cast<Color*>(bits->data()) : nullptr; }
static int pixel_capacity(Text* bits) { return length_of(bits) / word_bytes; }

static Text* make_bits(int width, int height) {
    return new_array<char>(checked_area(width, height, max_object_bytes) * word_bytes);
}

void HCreateBitmapFromPixmap(FPixmap* pixmap) {
    const int area = checked_area(pixmap->width, pixmap->height, length_of(pixmap->pixels));
    Text* bits = make_bits(pixmap->width, pixmap->height);
    Text* mask = nullptr;
    for (int i = 0; i < area; ++i) {
        if (FColor* color = pixmap->pixels->at(i)) {
            pixels_in(bits)[i] = host_swap_rgb(color->pixel);
        } else {
            if (!mask) mask = make_bits(pixmap->width, pixmap->height);
            pixels_in(mask)[i] = ~Color{0};
        }
    }
    *pixmap->host_bitmap = {{}, bits, mask, pixmap->width, pixmap->height};
}

void HDrawHostBitmap(RootFrame* frame, int x, int y, HostBitmap* bitmap, int scale) {
    platform::Surface* surface = surface_of(frame);
    if (!surface || !bitmap) return;
    Text* mask = bitmap->win32_mask_bits;
    if (mask) checked_area(bitmap->width, bitmap->height, pixel_capacity(mask));
    if (checked_area(bitmap->width, bitmap->height, pixel_capacity(bitmap->win32_bits)) == 0) return;
    surface->draw_bitmap(
        {x, y}, {{bitmap->width, bitmap->height}, pixels_in(bitmap->win32_bits), pixels_in(mask)}, scale);
}

void HDrawPixmap(RootFrame* frame, int x, int y, FPixmap* pixmap, int scale) {
    if (!pixmap || !surface_of(frame)) return;
    if (!pixmap->host_bitmap) pixmap->make_host_bitmap();
    HDrawHostBitmap(frame, x, y, pixmap->host_bitmap, scale);
}

// A pixmap's own null pixels are all the mask there is.
void HDrawPixmapUsingMask(RootFrame* frame, int x, int y, FPixmap* pixmap, FPixmap*, int scale) {
    HDrawPixmap(frame, x, y, pixmap, scale);
}

static void HInvalPixmap(FPixmap*) {}

Word HStartCreatingBitmap(RootFrame* frame) {
    CHostWindow* record = CHostWindow::of(frame);
    if (!record) return 0;
    const auto bounds = platform::Rect::at({}, record->window.geometry().client.size());
    record->capture.reset(new CHostWindow::Capture{platform::Surface(bounds, platform::black),
                                                   platform::Surface(bounds, platform::white)});
    record->capture->colors.mirror_into(&record->capture->mask);
    return record->id();
}

static int scaled(int length, float scale) {
    const float product = std::floor(static_cast<float>(length) * scale);
    return product > 0 ? static_cast<int>(std::min<float>(product, max_object_bytes)) : 0;
}

void HFinishCreatingBitmap(RootFrame* frame, int x, int y, int width, int height, float scale,
                           HostBitmap* result) {
    CHostWindow* record = CHostWindow::of(frame);
    if (!record || !record->capture) return;
    const auto source = platform::Rect::at({x, y}, {width, height});
    const platform::Size size{scaled(width, scale), scaled(height, scale)};
    const auto read = [&](const platform::Surface& surface) {
        Text* bits = make_bits(size.width, size.height);
        surface.read_pixels(source, size, pixels_in(bits));
        return bits;
    };
    CHostWindow::Capture* capture = record->capture.release();
    try_finally(
        [&] {
            *result = {{}, read(capture->colors), read(capture->mask), size.width, size.height};
        },
        [&] { delete capture; });
}

void declare_bitmaps() {
    define<HInvalPixmap>("HInvalPixmap");
    define<HDrawPixmap>("HDrawPixmap");
    define<HDrawPixmapUsingMask>("HDrawPixmapUsingMask");
    define<HDrawHostBitmap>("HDrawHostBitmap");
    define<HCreateBitmapFromPixmap>("HCreateBitmapFromPixmap");
    define<HStartCreatingBitmap>("HStartCreatingBitmap");
    define<HFinishCreatingBitmap>("HFinishCreatingBitmap");
}

}  // namespace vorn
