#include "boxes/text/verbatim.h"

#include <algorithm>

#include "boxes/text/flow.h"
#include "boxes/text/selectable_text.h"
#include "gui/graphic_context.h"
#include "kernel/format.h"
#include "kernel/string_buffer.h"
#include "kernel/text.h"

namespace vorn {

static void init(Verbatim* self, Text* text, Key<int> length, Key<int> maxlength, Rest rest) {
    constexpr int whole_text = -1;
    const int count = length.value_or(whole_text);
    self->FontGraphic::init(rest);
    self->text->SimpleText::init(text, count == whole_text ? text->length : count, maxlength.value());
}

static void print_verbatim(Verbatim* self, OutputPort* port) { self->text->debug_print(port); }
static Any get_color(Verbatim* self, int) { return self->get_property("color"_sym); }

static int find_newline(Verbatim* self, Text* text, int start, int end) {
    if (nobreak_of(self)) return end;
    for (int index = start + 1; index < end; ++index)
        if (text->at(index) == '\n') return index;
    return end;
}

VerbatimLine Verbatim::line_at(int number, int top, int index) const {
    if (index >= text->length) return {number, top, index, index, index};
    const int start = text->txt->at(index) == '\n' ? index + 1 : index;
    return {number, top, index, start, find_newline(text->txt, index, text->length)};
}

// The leading lies below each line but the last.
static void request_width(Verbatim* self) {
    FFont* font = self->cache_font();
    int widest = 0;
    int last_top = 0;
    for (auto line = self->first_line(); self->has(line); line = self->line_after(line)) {
        widest = std::max(widest, self->text->width_of(font, line.feed, line.end));
        last_top = line.top;
    }
    self->min_width = self->local_property("width"_sym, widest);
    self->h_stretch = 0;
    self->total_height = last_top + font->ascent + font->descent;
}

static void set_width(Verbatim* self, int) {
    self->ascent = self->font->ascent;
    self->descent = self->total_height - self->ascent;
}

std::pair<int, int> Verbatim::position_of(int index) const {
    index = std::min(index, text->length);
    VerbatimLine line = first_line();
    while (line.end < index) line = line_after(line);
    return {text->width_of(font, line.start, std::max(index, line.start)), line.top};
}

static LinePoint place_of(Verbatim* self, int index) {
    const auto [x, top] = self->position_of(index);
    return {x, top, top + self->font->line_height()};
}

void draw_verbatim_highlight(Verbatim* self, GraphicContext* gc) {
    const TextRange range = selected_range(self);
    if (range.is_empty()) return;
    const int width = self->graphic_get_width();
    LinePoint stop = place_of(self, range.end);
    stop.x = std::min(stop.x, width) + 1;
    invert_between(gc, place_of(self, range.start), stop, width);
}

void draw_verbatim_lines(Verbatim* self, GraphicContext* gc) {
    const bool underline = self->property<bool>("underline?"_sym);
    gc->set_font(self->font);
    FRect* clip = gc->get_clip_rect();
    for (auto line = self->first_line(); self->has(line) && line.top <= clip->bottom;
         line = self->line_after(line)) {
        const int baseline = line.top + self->font->ascent;
        if (baseline + self->font->descent + 1 < clip->top) continue;
        gc->set_color(self->get_color(line.number));
        if (underline) gc->draw_line(0, baseline + 1, self->width, baseline + 1, Any(), 1);
        gc->draw_text(0, baseline, self->text->txt, line.start, line.end - line.start);
    }
    clip->free();
}

// A selection across a page highlights the text here as it does in an editor.
static void draw(Verbatim* self, GraphicContext* gc) {
    draw_verbatim_lines(self, gc);
    if (is_highlighted(self)) draw_verbatim_highlight(self, gc);
}

static int find_index(Verbatim* self, int x, int y) {
    if (y >= self->total_height) return self->text->length;
    if (y < 0) return 0;
    FFont* font = self->font;
    for (auto line = self->first_line(); self->has(line); line = self->line_after(line))
        if (y < line.top + font->ascent + font->descent)
            return self->text->index_at(font, line.start, line.end, x);
    return self->text->length;
}

static void init_cast(CastVerbatim* self, Any value) {
    self->Verbatim::init(format_text("~a", value));
    self->original_value = value;
}

static void init_tab(Tab* self, int spaces) { self->Verbatim::init(text_fill(new_array<char>(spaces), ' ')); }

static void init_code(CodeText* self, Text* text, Key<int> highlight, Rest rest) {
    self->Verbatim::init(text, rest);
    self->highlight = highlight.value();
    self->set_property("font-family"_key = "monospace"_text, "font-bold?"_key = false,
                       "font-italic?"_key = false);
}

static Any get_code_color(CodeText* self, int line) {
    return line == self->highlight ? Any("red"_sym) : get_color(self, line);
}

static int code_line_height(CodeText* self) {
    const FFont* font = self->cache_font();
    return font->ascent + font->descent;
}

Text* read_verbatim_body(InputPort* port) {
    return build_text([=](StringBuffer* buffer) {
        for (int character; (character = port->ReadCh()) != end_of_input;) {
            if (character == '\t')
                buffer->append("        ");
            else if (character >= ' ' || character == '\n')
                buffer->append(static_cast<char>(character));
        }
    });
}

void declare_verbatim() {
    Class<"Verbatim", Verbatim, FontGraphic>()
        .base(&Verbatim::text)
        .field("total-height", &Verbatim::total_height)
        .init<init>()
        .override<draw>("draw")
        .override<request_width>("rectangular-request-width")
        .override<set_width>("rectangular-set-width")
        .method<&Verbatim::find_newline, find_newline>("find-newline")
        .method<&Verbatim::get_color, get_color>("get-color")
        .method<&Verbatim::print, print_verbatim>("print")
        .override<find_index>("find-index");
    Class<"CastVerbatim", CastVerbatim, Verbatim>()
        .field("original-value", &CastVerbatim::original_value)
        .init<init_cast>();
    Class<"CodeText", CodeText, Verbatim>()
        .field("highlight", &CodeText::highlight)
        .init<init_code>()
        .override<get_code_color>("get-color")
        .method<&CodeText::line_height, code_line_height>("line-height");
    define(read_verbatim, "read-verbatim");
    Class<"Tab", Tab, Verbatim>().init<init_tab>();
}

}  // namespace vorn
