#include "boxes/text/raster_text.h"

#include <algorithm>

#include "boxes/core/font_graphic.h"
#include "boxes/text/flow.h"
#include "boxes/text/word_flow.h"
#include "gui/graphic_context.h"

namespace vorn {

static void init(RasterText* self, Text* text, Key<int> length, Key<int> maxlength, Key<int>, Rest rest) {
    self->Graphic::init(rest);
    self->text->SimpleText::init(text, length.value() ? length.value() : text->length, maxlength.value());
}

static void property_changed(RasterText* self, Symbol* name, Any value) {
    if (is_font_property(name) || name == "nobreak"_sym) self->invalidate_layout();
    if (is_one_of(name, "color"_sym, "underline?"_sym)) self->invalidate();
    self->property_changed.of<Graphic>(name, value);
}

static void print_run(RasterText* self, OutputPort* port) { self->text->debug_print(port); }

// Words

bool is_sentence_terminator(char character) {
    return character == '.' || character == '?' || character == '!';
}

int SentenceTerminator_body(char character) { return is_sentence_terminator(character); }

static int end_of_sentence(RasterText* self, int index) {
    return SentenceTerminator(sentence_mark(self->text->txt, index));
}

template <bool space>
static int find_character(RasterText* self, int index) {
    const SimpleText* text = self->text;
    while (index < text->length && (text->txt->at(index) <= ' ') != space) ++index;
    return std::min(index, text->length);
}

bool finds_words_plainly(const RasterText* run) {
    const SimpleText* text = run->text;
    return text->txt && text->length <= text->txt->length && SentenceTerminator.closure &&
           run->find_nonspace_char.body_code() == FunctionBody<find_character<false>>::code() &&
           run->find_space_char.body_code() == FunctionBody<find_character<true>>::code() &&
           run->end_of_sentence.body_code() == FunctionBody<end_of_sentence>::code() &&
           SentenceTerminator.closure->code == FunctionBody<SentenceTerminator_body>::code();
}

// Layout

static void request_width(RasterText* self) {
    if (can_skip_layout(self)) return;
    self->font = get_font(self);

    Words word(self);
    int lead = self->text->length == 0 ? self->font->space : word.lead();
    int total = lead;
    int longest = lead;
    for (; word.advance(); lead = 0) {
        longest = std::max(longest, lead + word.width);
        total += word.width + word.gap;
    }
    self->graphic_min_width = nobreak_of(self) ? total : longest + word.gap;
    self->graphic_h_stretch = total - self->graphic_min_width;
}

// Where the words of a run that lies on one line stand depends on the width only where the line would
// break, so for any width that still holds the line they stand where they did. The last word reaches no
// further than where the next would start, and a sibling may carry a word on from there. A window's edge
// moves every such run of a long page, and this spares each one its words.
static bool keeps_its_line(const RasterText* self, int width, int f_offset) {
    return can_skip_layout(self) && self->f_offset == f_offset && self->last_line == 0 &&
           self->l_offset + self->continuation_width <= width && f_offset + self->graphic_min_width <= width;
}

static void set_width(RasterText* self, int width, Key<int> f_offset) {
    if (keeps_its_line(self, width, f_offset.value())) {
        self->layout_valid = false;  // until it finishes, as after any width pass
        self->graphic_width = width;
        return;
    }
    if (!start_flow(self, width, f_offset.value())) return;

    WordFlow word(self);
    bool uses_first_line = self->text->length == 0;
    while (word.advance()) uses_first_line |= word.line == 0;
    self->l_offset = word.next_x();
    self->last_line = word.line;

    const FFont* font = self->font;
    if (uses_first_line) {
        self->min_f_ascent = font->letting + font->ascent;
        self->min_f_descent = font->descent;
    }
    if (self->last_line > 0) {
        self->m_height = (self->last_line - 1) * font->line_height();
        self->min_l_ascent = font->letting + font->ascent;
        self->min_l_descent = font->descent;
    }
}

// Lines. The first and the last are shared with siblings, and may be taller than the font.

static int top_of(const RasterText* self, int line) {
    return line == 0 ? 0 : self->f_ascent + self->f_descent + (line - 1) * self->font->line_height();
}

static int baseline_of(const RasterText* self, int line) {
    if (line == 0) return self->f_ascent;
    const FFont* font = self->font;
    return top_of(self, line) + (line == self->last_line ? self->l_ascent : font->letting + font->ascent);
}

static int bottom_of(const RasterText* self, int line) {
    return line > 0 && line == self->last_line ? baseline_of(self, line) + self->l_descent
                                               : top_of(self, line + 1);
}

static int y_to_line(RasterText* self, int y) {
    const int first_bottom = top_of(self, 1);
    if (y < 0) return 0;
    if (y < first_bottom) return 1;
    if (self->is_on_one_line()) return 2;

    const int font_height = self->font->ascent + self->font->descent;
    const int last_top = first_bottom + self->m_height;
    if (y < last_top) return (y - first_bottom) / font_height + 2;
    return last_top / font_height + (y < last_top + self->l_ascent + self->l_descent ? 1 : 3);
}

// Points and indices

// A place in a gap is shown where the next word would begin.
static Values<int, int> index_to_x_y(RasterText* self, int index) {
    index = std::min(index, self->text->length);
    WordFlow word(self);
    while (word.end < index && self->find_nonspace_char(word.end) <= index && word.advance())
        if (word.end >= index)
            return {word.x + self->text->width_of(self->font, word.start, index), top_of(self, word.line)};
    return {word.next_x(), top_of(self, word.line)};
}

static int find_index(RasterText* self, int x, int y) {
    if (y >= self->graphic_get_height()) return self->text->length;
    if (y < 0) return 0;

    WordFlow word(self);
    for (bool is_first = true; word.advance(); is_first = false) {
        const bool is_above = y < top_of(self, word.line);
        if (is_first && word.line == 0 && y < bottom_of(self, 0) && x < word.x) return 0;
        if (is_above) return is_first ? 0 : word.start - 1;
        if (y < bottom_of(self, word.line) && x < word.next_x())
            return self->text->index_at(self->font, word.start, word.end, x - word.x);
    }
    const bool has_no_words = word.end == 0;
    return has_no_words && y < bottom_of(self, 0) ? 0 : self->text->length;
}

// Drawing

static LinePoint place_of(RasterText* self, int index) {
    const auto [x, top] = self->text->index_to_x_y(index);
    const int first_bottom = bottom_of(self, 0);
    const int line = top < first_bottom ? 0 : 1 + (top - first_bottom) / self->font->line_height();
    return {x, top, bottom_of(self, line)};
}

static void draw_highlight(RasterText* self, GraphicContext* gc) {
    const TextRange range = selected_range(self);
    if (range.is_empty()) return;
    LinePoint start = place_of(self, range.start);
    if (range.start == 0 && start.top == 0) start.x = self->f_offset;  // takes in the lead
    invert_between(gc, start, place_of(self, range.end), self->graphic_width);
}

static void draw(RasterText* self, GraphicContext* gc) {
    const bool underline = self->property<bool>("underline?"_sym);
    gc->set_font(self->font);
    gc->set_color(self->get_property("color"_sym));

    // A line to spare on either side, for glyphs that reach out of their own.
    FRect* clip = gc->get_clip_rect();
    const int highest_baseline = clip->top - self->font->line_height();
    const int lowest_baseline = clip->bottom + 2 * self->font->line_height();
    clip->free();

    WordFlow word(self);
    for (int gap_before = 0; word.advance(); gap_before = word.gap) {
        const int baseline = baseline_of(self, word.line);
        if (baseline > lowest_baseline) break;
        if (baseline < highest_baseline) continue;
        if (underline)
            gc->draw_line(word.x > 0 ? word.x - gap_before : 0, baseline + 1, word.x + word.width,
                          baseline + 1, Any(), 1);
        gc->draw_text(word.x, baseline, self->text->txt, word.start, word.end - word.start);
        word.check_measure();
    }
    if (is_highlighted(self)) self->draw_highlight(gc);
}

// EditableRasterText

static void init_editable(EditableRasterText* self, Key<Text*> text, Rest rest) {
    self->RasterText::init(text.value() ? text.value() : ""_text, rest);
    self->editor->EditableText::init("editable?"_key = true);
}

static void draw_editable(EditableRasterText* self, GraphicContext* gc) {
    self->draw.of<RasterText>(gc);
    if (self->editor->is_editable()) self->editor->draw_cursor(gc, self->font);
}

void declare_raster_text() {
    define(SentenceTerminator, "SentenceTerminator");
    Class<"RasterText", RasterText, Graphic>()
        .base(&RasterText::text)
        .base(&RasterText::selection)
        .field("last-line", &RasterText::last_line)
        .field("font", &RasterText::font)
        .field("continuation-width", &RasterText::continuation_width)
        .init<init>()
        .override<property_changed>("property-changed")
        .override<draw>("draw")
        .override<request_width>("graphic-request-width")
        .override<set_width>("graphic-set-width")
        .method<&RasterText::end_of_sentence, end_of_sentence>("end-of-sentence")
        .method<&RasterText::find_nonspace_char, find_character<false>>("find-nonspace-char")
        .method<&RasterText::find_space_char, find_character<true>>("find-space-char")
        .method<&RasterText::y_to_line, y_to_line>("y-to-line")
        .method<&RasterText::draw_highlight, draw_highlight>("draw-highlight")
        .method<&RasterText::print, print_run>("print")
        .override<find_index>("find-index")
        .override<index_to_x_y>("index-to-x-y");
    Class<"EditableRasterText", EditableRasterText, RasterText>()
        .base(&EditableRasterText::editor)
        .init<init_editable>()
        .override<draw_editable>("draw")
        .override<blink>("timer");
}

}  // namespace vorn
