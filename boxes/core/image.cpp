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

static FPixmap* read_gif(InputPort* port, File* file) {
    if (port->ContentType() != "image/gif"_sym) return nullptr;
    return read_gif_from(port, std::max(port->ContentLength(), 0), format_text("~a", file));
}

static auto with_open_file(File* file, const auto& read) {
    InputPort* port = file->read_open();
    return try_finally([&] { return read(port); }, [&] { port->Close(); });
}

FPixmap* get_image_body(File* file) {
    return with_open_file(file, [=](InputPort* port) { return read_gif(port, file); });
}

// As get_image, but a file without a picture is an error that says which file and why.
static FPixmap* read_picture(File* file, Any source) {
    return with_open_file(file, [&](InputPort* port) {
        if (Symbol* type = port->ContentType(); type != "image/gif"_sym)
            error("Cannot read a GIF picture from ", source, ": its type is ", type, ", not image/gif");
        FPixmap* pixmap = read_gif(port, file);
        if (!pixmap) error("Cannot read a GIF picture from ", source, ": ", why_gif_failed());
        return pixmap;
    });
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
        if (!self->fname) error("Cannot read a GIF picture from ", source, ": it names no file");
        pixmap = read_picture(self->fname, source);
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
