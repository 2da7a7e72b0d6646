#include "boxes/text/char_graphic.h"

#include "gui/graphic_context.h"

namespace vorn {

static void init(CharGraphic* self, char character, Rest rest) {
    self->FontGraphic::init(rest);
    self->c = character;
}

static void request_width(CharGraphic* self) {
    self->cache_font();
    self->sfont = self->get_font("family"_key = "symbol"_text, "bold"_key = false, "italic"_key = false);
    self->min_width = CharWidth(self->sfont, self->c);
}

// As tall as the text around it.
static void set_width(CharGraphic* self, int) {
    self->ascent = self->font->ascent;
    self->descent = self->font->descent;
}

static void draw(CharGraphic* self, GraphicContext* gc) {
    gc->set_font(self->sfont);
    gc->set_color(self->get_property("color"_sym));
    gc->draw_char(0, self->sfont->ascent, self->c);
}

void declare_char_graphic() {
    Class<"CharGraphic", CharGraphic, FontGraphic>()
        .field("c", &CharGraphic::c)
        .field("sfont", &CharGraphic::sfont)
        .init<init>()
        .override<draw>("draw")
        .override<request_width>("rectangular-request-width")
        .override<set_width>("rectangular-set-width");
}

}  // namespace vorn
