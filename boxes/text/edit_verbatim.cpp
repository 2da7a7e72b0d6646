#include "boxes/text/edit_verbatim.h"

#include <algorithm>

#include "boxes/core/source_buffer.h"
#include "boxes/core/table.h"
#include "gui/graphic_context.h"

namespace vorn {

void style_as_editor(Graphic* box) {
    box->set_property("background"_key = "mistyrose2"_sym, "border-style"_key = "sunken"_sym,
                      "border-width"_key = 2);
}

static void init(EditVerbatim* self, Key<Text*> text, Key<int> size, Rest rest) {
    constexpr int least_capacity = 128;
    const int length = length_of(text.value());
    Text* buffer = resized(text.value(), std::max(length, least_capacity));
    style_as_editor(self);
    self->Verbatim::init(buffer, "len"_key = length, "maxlen"_key = buffer->length, rest);
    self->editor->EditableText::init("editable?"_key = true);
    self->given_length = size.value_or(EditVerbatim::any_length);
}

static Any vorn_source(EditVerbatim* self) {
    auto* source = make<SourceBuffer>("EditVerbatim"_sym);
    source->put_keyword("itext"_sym, self->text->get_text());
    source->maybe_put_properties(self, "width"_sym, "margin"_sym, "color"_sym, "background"_sym,
                                 "font-family"_sym, "font-bold?"_sym, "font-italic?"_sym, "font-size"_sym,
                                 "border-width"_sym);
    return source;
}

// Layout

static void request_width(EditVerbatim* self) {
    self->rectangular_request_width.of<Verbatim>();
    if (self->local_property<int>("width"_sym) > 0) return;

    self->cwidth = TextWidth(self->font, "m"_text, 0, 1);
    if (self->given_length == EditVerbatim::any_length)
        self->h_stretch = unlimited_stretch;
    else
        self->min_width = self->cwidth * self->given_length;
}

static void set_width(EditVerbatim* self, int width) {
    self->rectangular_set_width.of<Verbatim>(width);
    self->v_stretch = unlimited_stretch;
}

static void stretch_vertical(EditVerbatim* self, int extra_height) { self->descent += extra_height; }

// The caret and the highlight

static Values<int, int> index_to_x_y(EditVerbatim* self, int index) {
    const auto [x, top] = self->position_of(index);
    return {x, top};
}

static int y_to_line(EditVerbatim* self, int y) {
    const int below_first = std::min(y, self->total_height) - (self->font->ascent + self->font->descent);
    return below_first <= 0 ? 0 : below_first / self->font->line_height() + 1;
}

static void draw_highlight(EditVerbatim* self, GraphicContext* gc) { draw_verbatim_highlight(self, gc); }

static void draw(EditVerbatim* self, GraphicContext* gc) {
    draw_verbatim_lines(self, gc);
    if (is_highlighted(self)) self->draw_highlight(gc);
    if (self->editor->is_editable()) self->editor->draw_cursor(gc, self->font);
}

void declare_edit_verbatim() {
    Class<"EditVerbatim", EditVerbatim, Verbatim>()
        .base(&EditVerbatim::selection)
        .base(&EditVerbatim::editor)
        .field("given-length", &EditVerbatim::given_length)
        .field("cwidth", &EditVerbatim::cwidth)
        .init<init>()
        .override<draw>("draw")
        .override<blink>("timer")
        .override<vorn_source>("vorn-source")
        .override<request_width>("rectangular-request-width")
        .override<set_width>("rectangular-set-width")
        .override<stretch_vertical>("rectangular-stretch-vertical")
        .method<&EditVerbatim::y_to_line, y_to_line>("y-to-line")
        .method<&EditVerbatim::draw_highlight, draw_highlight>("draw-highlight")
        .override<index_to_x_y>("index-to-x-y");
}

}  // namespace vorn
