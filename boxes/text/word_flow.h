// Walks the words of a RasterText and says where each one falls. It is the only place that breaks lines, so
// layout, drawing and hit testing cannot disagree.
//
//     for (WordFlow word(run); word.advance();) draw_at(word.x, word.line, word.start, word.end);
#pragma once

#include "boxes/text/flow.h"
#include "boxes/text/raster_text.h"
#include "gui/graphic_context.h"

namespace vorn {

// The words alone, as they would be on an endless line.
class Words {
public:
    int start = 0;
    int end = 0;
    int width = 0;
    int gap = 0;  // after the word

    explicit Words(const RasterText* run) : run(run), measure(measure_of(run)) {}

    // The room before the first word, which counts only where the run does not start a line.
    int lead() const { return run->text->length > 0 && run->text->txt->at(0) <= ' ' ? run->font->space : 0; }

    // A walk that calls a program's code between its words (a context's own drawing) calls this after it, for
    // that code may have made another context current, traced a method or changed the run.
    void check_measure() {
        if (measure.is_direct()) measure = measure_of(run);
    }

    // Answers false after the last word, and then changes nothing.
    bool advance() {
        const SimpleText* text = run->text;
        const int next = measure.is_direct() ? first_word_character(end) : run->find_nonspace_char(end);
        if (next >= text->length) return false;
        start = next;
        if (measure.is_direct()) {
            measure_word();
        } else {
            end = run->find_space_char(start);
            width = text->width_of(run->font, start, end);
        }
        // A sibling carries on a word that reaches the end of the text.
        gap = ends_sentence(end - 1) ? run->font->endOfSentence : end < text->length ? run->font->space : 0;
        return true;
    }

protected:
    const RasterText* run;

private:
    // Where the run's classes find words, ends of sentences and widths as this class knows them, a word is
    // found and measured in one pass over its characters.
    TextMeasure measure;

    static TextMeasure measure_of(const RasterText* run) {
        return TextMeasure(finds_words_plainly(run) ? run->font : nullptr);
    }

    const char* characters() const { return run->text->txt->data(); }

    int first_word_character(int index) const {
        const char* text = characters();
        while (index < run->text->length && text[index] <= ' ') ++index;
        return index;
    }

    void measure_word() { width = measure.word_width(characters(), start, run->text->length, end); }

    bool ends_sentence(int index) const {
        return measure.is_direct() ? is_sentence_terminator(sentence_mark(run->text->txt, index))
                                   : run->end_of_sentence(index);
    }
};

class WordFlow : public Words {
public:
    int x;  // of the word; before the first, where the run starts
    int line = 0;

    // Its nobreak is read first, for a class's own get-property may change what the words are measured with.
    explicit WordFlow(const RasterText* run) : WordFlow(run, nobreak_of(run)) {}

    int next_x() const { return x + width + gap; }

    bool advance() {
        const int offered = next_x();
        if (!Words::advance()) return false;
        x = offered;
        if (may_break && x + width + carried_on() > run->graphic_width) start_line();
        return true;
    }

private:
    WordFlow(const RasterText* run, bool nobreak) : Words(run), x(run->f_offset), may_break(!nobreak) {
        if (x <= 0) return;
        const int space = lead();
        x += space;
        const bool lead_overflows = space > 0 && x > run->graphic_width;
        const int end = run->f_offset + run->graphic_min_width;  // that width takes in the lead
        if (lead_overflows || (!may_break && end > run->graphic_width)) start_line();
    }

    // What the next sibling adds to the last word, on the same line unless the word starts one.
    int carried_on() const { return x > 0 && end == run->text->length ? run->continuation_width : 0; }

    void start_line() {
        ++line;
        x = 0;
    }

    bool may_break;
};

}  // namespace vorn
