#include "gui/pixmap.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "gui/color.h"
#include "host/primitives.h"
#include "kernel/port.h"

namespace vorn {

static int saturated(std::int64_t value) {
    return static_cast<int>(std::min<std::int64_t>(value, std::numeric_limits<int>::max()));
}

bool is_possible_image_size(int width, int height) {
    return width > 0 && height > 0 && std::int64_t{width} * height <= most_pixels;
}

const char* why_image_size_is_impossible(int width, int height) {
    thread_local static char reason[128];
    constexpr int mebi = 1 << 20;
    std::snprintf(reason, sizeof reason,
                  "picture of %d x %d pixels is too large: one holds at most %d pixels (about %d Mpx)", width,
                  height, most_pixels, (most_pixels + mebi / 2) / mebi);
    return reason;
}

static void init(FPixmap* self, Key<int> width, Key<int> height) {
    const bool has_area = width.value() > 0 && height.value() > 0;
    self->pixels =
        has_area ? new_array<FColor*>(saturated(std::int64_t{width.value()} * height.value())) : nullptr;
    self->width = width.value();
    self->height = height.value();
    self->host_bitmap = nullptr;
}

static void Invalidate(FPixmap* self) { self->host_bitmap = nullptr; }

static void make_host_bitmap(FPixmap* self) {
    self->host_bitmap = make<HostBitmap>();
    HCreateBitmapFromPixmap(self);
}

static FColor*& pixel_at(FPixmap* pixmap, int x, int y) {
    if (!pixmap->pixels) index_out_of_bounds();
    return pixmap->pixels->at(x + y * pixmap->width);
}

static FColor* GetPixel(FPixmap* self, int x, int y) { return pixel_at(self, x, y); }

static void PutPixel(FPixmap* self, int x, int y, FColor* color) {
    pixel_at(self, x, y) = color;
    self->host_bitmap = nullptr;
}

// The next decimal number, after blanks and comments; -1 at the end of input.
static int PPMData(FPixmap*, InputPort* port) {
    int next = port->ReadCh();
    for (bool in_comment = false; next != end_of_input; next = port->ReadCh()) {
        in_comment = next == '#' || (in_comment && next != '\n');
        if (!in_comment && next > ' ') break;
    }
    if (next == end_of_input) return end_of_input;
    int value = 0;
    for (; next >= '0' && next <= '9'; next = port->ReadCh())
        value = saturated(std::int64_t{value} * 10 + next - '0');
    return value;
}

namespace {

// FAllocColor searches a list, and a photograph has about as many colours as pixels.
class ColorIndex {
public:
    explicit ColorIndex(int new_colors) : context(the_current_context()) {
        Word count = new_colors;
        for ([[maybe_unused]] FColor* color : chain(context->allocated_colors)) ++count;
        slots = new_array<FColor*>(static_cast<int>(std::min(2 * count + 1, max_slots)));
        for (FColor* color : chain(context->allocated_colors))
            if (FColor*& slot = slot_for(color->r, color->g, color->b); !slot) slot = color;
    }

    FColor* intern(int r, int g, int b) {
        FColor*& slot = slot_for(r, g, b);
        if (!slot) slot = make_in<FColor>(context->default_area, r, g, b);
        return slot;
    }

private:
    static constexpr Word max_slots = max_object_bytes / word_bytes - 2;

    FColor*& slot_for(int r, int g, int b) {
        const Word hash = (r * 0x9E3779B1U + g) * 0x85EBCA6BU + b * 0xC2B2AE35U;
        for (Word probe = 0; probe < to_word(slots->length); ++probe) {
            FColor*& slot = slots->at(static_cast<int>((hash % slots->length + probe) % slots->length));
            if (!slot || (slot->r == r && slot->g == g && slot->b == b)) return slot;
        }
        error("System out of memory");
    }

    Context* context;
    Array<FColor*>* slots;
};

}  // namespace

// Null if the samples end early.
static Array<FColor*>* read_raster(int count, int maximum, const auto& read_sample) {
    const float factor = static_cast<float>(FMaxIntensity) / static_cast<float>(maximum);
    const auto intensity = [=](int sample) {
        return static_cast<int>(factor * static_cast<float>(std::min(sample, maximum)));
    };
    auto* pixels = new_array<FColor*>(count);
    ColorIndex colors(count);
    for (FColor*& pixel : *pixels) {
        const int r = read_sample();
        const int g = read_sample();
        const int b = read_sample();
        if (b == end_of_input) return nullptr;
        pixel = colors.intern(intensity(r), intensity(g), intensity(b));
    }
    return pixels;
}

// Only an empty pixmap loads, and it stays empty unless the whole image is there.
static void LoadPPMFile(FPixmap* self, InputPort* port) {
    self->host_bitmap = nullptr;
    if (self->width != 0 || self->height != 0 || port->ReadCh() != 'P') return;
    const int format = port->ReadCh();
    if (format != '3' && format != '6') return;

    const int width = self->PPMData(port);
    const int height = self->PPMData(port);
    const int maximum = self->PPMData(port);
    if (!is_possible_image_size(width, height) || maximum <= 0) return;
    self->pixels = read_raster(width * height, maximum,
                               [=] { return format == '3' ? self->PPMData(port) : port->ReadCh(); });
    if (!self->pixels) return;
    self->width = width;
    self->height = height;
}

void declare_pixmap() {
    Class<"HostBitmap", HostBitmap>()
        .field("win32-bits", &HostBitmap::win32_bits)
        .field("win32-mask-bits", &HostBitmap::win32_mask_bits)
        .field("width", &HostBitmap::width)
        .field("height", &HostBitmap::height);
    define_constant("FPixelArray", type_of<Array<FColor*>*>());
    Class<"FPixmap", FPixmap>()
        .field("width", &FPixmap::width)
        .field("height", &FPixmap::height)
        .field("pixels", &FPixmap::pixels)
        .field("hpixmap", &FPixmap::hpixmap)
        .field("hmask", &FPixmap::hmask)
        .field("host-bitmap", &FPixmap::host_bitmap)
        .init<init>()
        .method<&FPixmap::Invalidate, Invalidate>("Invalidate")
        .method<&FPixmap::make_host_bitmap, make_host_bitmap>("make-host-bitmap")
        .method<&FPixmap::GetPixel, GetPixel>("GetPixel")
        .method<&FPixmap::PutPixel, PutPixel>("PutPixel")
        .method<&FPixmap::PPMData, PPMData>("PPMData")
        .method<&FPixmap::LoadPPMFile, LoadPPMFile>("LoadPPMFile");
}

}  // namespace vorn
