#include "boxes/widgets/markers.h"

#include "boxes/core/source_buffer.h"
#include "gui/graphic_context.h"

namespace vorn {

static void init_marker(TextMarker* self) { self->FontGraphic::init(); }

// An odd width has a middle pixel for the strokes of a plus sign.
static void request_width(TextMarker* self) {
    const FFont* font = self->cache_font();
    self->min_width = ((font->ascent + font->descent) / 2) | 1;
}

static void set_width(TextMarker* self, int width) { self->ascent = width; }

static void init_bullet(ListItemMarker* self) { self->TextMarker::init(); }

// A bullet holds nothing of its own, so its class is all its source.
static Any source_of_bullet(ListItemMarker* self) { return make<SourceBuffer>(class_of(self)->name); }

static void draw_bullet(ListItemMarker* self, GraphicContext* gc) {
    const int near = self->width / 4;
    const int far = self->width - near;
    gc->fill_rect(near, near, far, far, "red"_sym);
}

static void init_expander(DirExpandMarker* self, Symbol* state) {
    self->TextMarker::init();
    self->state = state;
}

static void draw_expander(DirExpandMarker* self, GraphicContext* gc) {
    if (self->state == "inactive"_sym) return;
    const int side = self->width;
    const int middle = side / 2;
    const Any color = self->get_property("color"_sym);
    gc->draw_rect(0, 0, side, side, self->get_property("background"_sym), color, 1);
    gc->draw_line(2, middle, side - 2, middle, color, 1);
    if (self->state == "contracted"_sym) gc->draw_line(middle, 2, middle, side - 2, color, 1);
}

void declare_markers() {
    Class<"TextMarker", TextMarker, FontGraphic>()
        .init<init_marker>()
        .override<request_width>("rectangular-request-width")
        .override<set_width>("rectangular-set-width");
    Class<"ListItemMarker", ListItemMarker, TextMarker>()
        .init<init_bullet>()
        .override<draw_bullet>("draw")
        .override<source_of_bullet>("vorn-source");
    Class<"DirExpandMarker", DirExpandMarker, TextMarker>()
        .field("state", &DirExpandMarker::state)
        .init<init_expander>()
        .override<draw_expander>("draw");
}

}  // namespace vorn
