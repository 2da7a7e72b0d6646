#include "boxes/canvas/shapes.h"

#include <algorithm>
#include <cstdlib>

#include "boxes/core/source_buffer.h"
#include "gui/graphic_context.h"

namespace vorn {

static void init(CanvasObject* self, int width, int height, Any fill_color, Rest rest) {
    self->SimpleGraphic::init(rest);
    self->fill_color = fill_color;
    self->set_property("width"_key = width, "height"_key = height);
}

static void init_filled(CanvasObject* self, Key<int> width, Key<int> height, Key<Any> background, Rest rest) {
    self->CanvasObject::init(width.value(), height.value(), background.value(), rest);
}

static void init_line(Line* self, Key<int> width, Key<int> height, Rest rest) {
    self->CanvasObject::init(width.value(), height.value(), nullptr, rest);
}

// Nothing is drawn outside a graphic's box, so a level or an upright line needs some thickness.
static Values<int, int> layout(CanvasObject* self) {
    const int least = is_a<Line>(self) ? 1 : 0;
    const auto extent = [=](Symbol* side) {
        return std::max(std::abs(self->local_property<int>(side)), least);
    };
    return {extent("width"_sym), extent("height"_sym)};
}

static int pen_width(CanvasObject* self) { return self->property("line-width"_sym, 1); }

template <auto figure>
static void draw_filled(CanvasObject* self, GraphicContext* gc) {
    const Any fill = self->fill_color.is_true() ? self->fill_color : self->get_property("background"_sym);
    (gc->*figure)(0, 0, self->rectangular_get_width(), self->rectangular_get_height(), fill,
                  self->get_property("color"_sym), pen_width(self));
}

static void draw_line(Line* self, GraphicContext* gc) {
    const int dx = self->local_property<int>("width"_sym);
    const int dy = self->local_property<int>("height"_sym);
    const int x = std::max(-dx, 0);
    const int y = std::max(-dy, 0);
    gc->draw_line(x, y, x + dx, y + dy, self->get_property("color"_sym), pen_width(self));
}

static Any source_of_shape(CanvasObject* self) {
    auto* source = make<SourceBuffer>(class_of(self)->name);
    source->maybe_put_properties(self, "width"_sym, "height"_sym, "color"_sym, "line-width"_sym);
    if (self->fill_color.is_true()) source->put_keyword("background"_sym, self->fill_color);
    return source;
}

void declare_shapes() {
    Class<"CanvasObject", CanvasObject, SimpleGraphic>()
        .field("fill-color", &CanvasObject::fill_color)
        .init<init>()
        .override<source_of_shape>("vorn-source")
        .override<layout>("layout");
    Class<"Rectangle", Rectangle, CanvasObject>()
        .init<init_filled>()
        .override<draw_filled<&GraphicContext::draw_rect>>("draw");
    Class<"Circle", Circle, CanvasObject>()
        .init<init_filled>()
        .override<draw_filled<&GraphicContext::draw_ellipse>>("draw");
    Class<"Line", Line, CanvasObject>().init<init_line>().override<draw_line>("draw");
}

}  // namespace vorn
