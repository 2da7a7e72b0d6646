#include "boxes/core/image.h"

#include <algorithm>

#include "gui/gif_reader.h"
#include "gui/graphic_context.h"
#include "kernel/format.h"
#include "kernel/name_space.h"

namespace vorn {

static void init_background(Background* self, int width, int height, Rest rest) {
    self->SimpleGraphic::init(rest);
    self->width = width;
    self->height = height;
}

static Values<int, int> layout(Background* self) { return {self->width, self->height}; }

static void draw_background(Background* self, GraphicContext* gc) {
    gc->fill_rect(0, 0, self->width, self->height, self->get_property("color"_sym));
}

static FPixmap* read_gif(InputPort* port) {
    if (port->ContentType() != "image/gif"_sym) return nullptr;
    return LoadGIF(port, std::max(port->ContentLength(), 0));
}

FPixmap* get_image_body(File* file) {
    InputPort* port = file->read_open();
    return try_finally([&] { return read_gif(port); }, [&] { port->Close(); });
}

static void init_image(Image* self, Any source) {
    if (auto* bitmap = source.try_as<HostBitmap*>()) {
        self->Background::init(bitmap->width, bitmap->height);
        self->bits = bitmap;
        return;
    }
    auto* pixmap = source.try_as<FPixmap*>();
    if (!pixmap) {
        self->fname = xresolve_filename(source);
        pixmap = self->fname ? get_image(self->fname) : nullptr;
        if (!pixmap) error("Cannot read a GIF picture from ", source);
    }
    self->Background::init(pixmap->width, pixmap->height);
    self->bits = pixmap;
}

static void draw_image(Image* self, GraphicContext* gc) {
    if (auto* pixmap = self->bits.try_as<FPixmap*>())
        gc->draw_pixmap(0, 0, pixmap);
    else if (auto* bitmap = self->bits.try_as<HostBitmap*>())
        gc->draw_host_bitmap(0, 0, bitmap);
}

static Any image_source(Image* self) {
    return self->fname ? list_of("Image"_sym, format_text("~p", self->fname)) : nullptr;
}

void declare_image() {
    Class<"Background", Background, SimpleGraphic>()
        .field("width", &Background::width)
        .field("height", &Background::height)
        .init<init_background>()
        .override<draw_background>("draw")
        .override<layout>("layout");
    Class<"Image", Image, Background>()
        .field("bits", &Image::bits)
        .field("fname", &Image::fname)
        .init<init_image>()
        .override<draw_image>("draw")
        .override<image_source>("vorn-source");
    define(get_image, "get-image");
}

}  // namespace vorn
