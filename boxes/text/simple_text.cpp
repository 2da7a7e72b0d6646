#include "boxes/text/simple_text.h"

#include <algorithm>

#include "boxes/core/graphic.h"
#include "gui/font.h"
#include "kernel/format.h"
#include "kernel/object_hash.h"
#include "kernel/port.h"
#include "kernel/text.h"
#include "runtime/chunk.h"

namespace vorn {

static void init(SimpleText* self, Text* txt, int length, int maxlength) {
    self->txt = txt;
    self->length = self->current = length;
    self->maxlength = maxlength;
}

// Reading

static int get_length(SimpleText* self) { return self->length; }
static int get_current(SimpleText* self) { return self->current; }
static Text* get_text(SimpleText* self) { return copytext(self->txt, self->length); }
static Text* get_subtext(SimpleText* self, int start, int count) { return subtext(self->txt, start, count); }

static int has_same_characters(SimpleText* self, Text* other, Key<int>, Key<int>) {
    return compare_text(other, self->txt, self->length);
}

int is_docword_break_char_body(char character) {
    constexpr std::string_view punctuation = ":={}()[]'\"|";
    return character <= ' ' || character > '~' || punctuation.find(character) != punctuation.npos;
}

static Text* pick_word(SimpleText* self, int x, int y) {
    const auto is_in_word = [=](int index) {
        return index >= 0 && index < self->length && !is_docword_break_char(self->txt->at(index));
    };
    int start = self->find_index(x, y);
    if (!is_in_word(start)) return nullptr;
    int end = start;
    while (is_in_word(start - 1)) --start;
    while (is_in_word(end)) ++end;
    return self->subtext(start, end - start);
}

static void debug_print(SimpleText* self, OutputPort* port) {
    constexpr int most_shown = 25;
    format(port, "{~p (~d) ~s~a}", class_of(self)->name, object_hash(self),
           subtext(self->txt, 0, std::min(self->length, most_shown)),
           self->length > most_shown ? " ..."_text : ""_text);
}

int SimpleText::width_of(FFont* font, int start, int end) const {
    return TextWidth(font, txt, start, end - start);
}

int SimpleText::index_at(FFont* font, int start, int end, int x) const {
    int low = start;
    for (int high = end; low < high;) {
        const int middle = low + (high - low) / 2;
        if (x < width_of(font, start, middle + 1))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// Editing

static void set_current(SimpleText* self, int index) {
    self->current = index < 0 || index > self->length ? self->length : index;
}

static void set_current_index(SimpleText* self, PointerEvent* event) {
    self->current = self->find_index(event->x, event->y);
}

// The array goes where the graphic is: a field of the browser is filled while a page's area is current.
static void move_to_own_array(SimpleText* self, int capacity) {
    Text* own = new_array<char>(capacity, Chunk::around(to_word(whole_object(self)))->area);
    move_text(self->txt, 0, own, 0, self->length);
    self->txt = own;
    self->maxlength = capacity;
}

static int make_room_for(SimpleText* self, int count) {
    if (self->length + count >= self->maxlength)
        move_to_own_array(self, 2 * std::max(self->txt->length, count));
    const int gap = self->current;
    move_text(self->txt, gap, self->txt, gap + count, self->length - gap);
    self->length += count;
    self->current += count;
    return gap;
}

static void note_edit(SimpleText* self) { cast<Graphic>(self)->invalidate_layout(); }

static void insert_char(SimpleText* self, char character) {
    const int gap = self->make_room_for(1);
    self->txt->at(gap) = character;
    note_edit(self);
}

static void insert_text(SimpleText* self, Text* text, int start, int count) {
    // Before the gap is made, which would otherwise stay.
    if (!is_slice_of(start, count, text->length)) error("out of bounds in move-text");
    const int gap = self->make_room_for(count);
    move_text(text, start, self->txt, gap, count);
    note_edit(self);
}

static void set_text(SimpleText* self, Text* text) {
    const int count = text->length;
    self->length = self->current = 0;
    self->insert_text(text, 0, count);
}

static void delete_range(SimpleText* self, int from, int to) {
    if (to < self->length) {
        if (self->maxlength == 0) move_to_own_array(self, self->txt->length);
        move_text(self->txt, to, self->txt, from, self->length - to);
    }
    self->current = from;
    self->length -= to - from;
    note_edit(self);
}

static void delete_char(SimpleText* self) {
    if (self->current > 0) self->delete_range(self->current - 1, self->current);
}

void declare_simple_text() {
    Class<"Text", TextProtocol>()
        .abstract<&TextProtocol::find_index>("find-index")
        .abstract<&TextProtocol::pick_word>("pick-word")
        .abstract<&TextProtocol::get_length>("get-length")
        .abstract<&TextProtocol::get_current>("get-current")
        .abstract<&TextProtocol::set_current>("set-current")
        .abstract<&TextProtocol::get_text>("get-text")
        .abstract<&TextProtocol::set_text>("set-text")
        .abstract<&TextProtocol::subtext>("subtext")
        .abstract<&TextProtocol::text_equal>("text-equal?")
        .abstract<&TextProtocol::index_to_x_y>("index-to-x-y")
        .abstract<&TextProtocol::set_current_index>("set-current-index")
        .abstract<&TextProtocol::insert_char>("insert-char")
        .abstract<&TextProtocol::insert_text>("insert-text")
        .abstract<&TextProtocol::delete_range>("delete")
        .abstract<&TextProtocol::delete_char>("delete-char");

    define(is_docword_break_char, "docword-break-char?");
    Class<"SimpleText", SimpleText, TextProtocol>()
        .field("txt", &SimpleText::txt)
        .field("length", &SimpleText::length)
        .field("maxlength", &SimpleText::maxlength)
        .field("current", &SimpleText::current)
        .init<init>()
        .override<pick_word>("pick-word")
        .override<get_length>("get-length")
        .override<get_current>("get-current")
        .override<set_current>("set-current")
        .override<get_text>("get-text")
        .override<set_text>("set-text")
        .override<get_subtext>("subtext")
        .override<has_same_characters>("text-equal?")
        .override<set_current_index>("set-current-index")
        .override<insert_char>("insert-char")
        .override<insert_text>("insert-text")
        .override<delete_range>("delete")
        .override<delete_char>("delete-char")
        .method<&SimpleText::make_room_for, make_room_for>("make-room-for")
        .method<&SimpleText::debug_print, debug_print>("debug-print");
}

}  // namespace vorn
