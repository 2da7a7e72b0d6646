#include "gui/font.h"

#include <cstdio>

#include "gui/graphic_context.h"
#include "host/primitives.h"
#include "kernel/hooks.h"
#include "kernel/text.h"

namespace vorn {

static void init(FFont* self, GraphicContext* gc, int hfont) {
    self->hfont = hfont;
    self->ascent = gc->to_layout_units(HFontAscent(hfont));
    self->descent = gc->to_layout_units(HFontDescent(hfont));
    self->space = gc->to_layout_units(HFontSpace(hfont));
    self->endOfSentence = gc->to_layout_units(HFontEndOfSentence(hfont));
    self->letting = gc->to_layout_units(HFontLetting(hfont));
    self->next = the_current_context()->loaded_fonts;
    the_current_context()->loaded_fonts = self;
}

static Text* font_name(Text* family, bool bold, bool italic, int pointsize, Area* area) {
    char size[16];
    std::snprintf(size, sizeof size, "-%d", pointsize);
    return concatenate({family->view(), bold ? "-bold" : "", italic ? "-italic" : "", size}, area);
}

FFont* find_or_load_font(GraphicContext* gc, Text* family, int bold, int italic, int pointsize) {
    Context* context = the_current_context();
    for (FFont* font : chain(context->loaded_fonts)) {
        const bool same_style =
            font->pointsize == pointsize && font->bold == !!bold && font->italic == !!italic;
        if (same_style && font->family_name && font->family_name->view() == family->view()) return font;
    }
    Area* area = context->default_area;
    auto* font = make_in<FFont>(area, gc, HCreateFont(family, bold, italic, pointsize));
    font->fname = font_name(family, bold, italic, pointsize, area);
    font->family_name = make_text(family->view(), area);
    font->pointsize = pointsize;
    font->bold = bold;
    font->italic = italic;
    return font;
}

FFont* FCreateFont_body(Text* family, Key<int, "bold"> bold, Key<int, "italic"> italic,
                        Key<int, "pointsize"> pointsize) {
    return current_graphic_context()->create_font(family, "bold"_key = bold.value(),
                                                  "italic"_key = italic.value(),
                                                  "pointsize"_key = pointsize.value_or(default_pointsize));
}

int TextWidth(FFont* font, Text* text, int start, int count) {
    return current_graphic_context()->text_width(font, text, start, count);
}

int CharWidth(FFont* font, char character) { return current_graphic_context()->char_width(font, character); }

void FFreeFonts(FFont* fonts) {
    for (FFont* font : chain(fonts)) HFreeFont(font->hfont);
}

void init_gui() {
    Context* context = the_current_context();
    context->free_rectangles = nullptr;
    context->loaded_fonts = nullptr;
    context->allocated_colors = nullptr;
}

void declare_font() {
    Class<"FFont", FFont>()
        .field("next", &FFont::next)
        .field("fname", &FFont::fname)
        .field("ascent", &FFont::ascent)
        .field("descent", &FFont::descent)
        .field("space", &FFont::space)
        .field("endOfSentence", &FFont::endOfSentence)
        .field("letting", &FFont::letting)
        .field("hfont", &FFont::hfont)
        .field("family-name", &FFont::family_name)
        .field("pointsize", &FFont::pointsize)
        .bit("bold?", BIT(bold))
        .bit("italic?", BIT(italic))
        .init<init>();
    kernel_hooks.free_fonts = FFreeFonts;
    define<init_gui>("init-gui");
    define<FFreeFonts>("FFreeFonts");
    define(FCreateFont, "FCreateFont");
    define<TextWidth>("TextWidth");
    define<CharWidth>("CharWidth");
}

}  // namespace vorn
