#include "kernel/text.h"

#include <algorithm>

#include "runtime/runtime.h"

namespace vorn {

static_assert(static_cast<int>(std::string_view::npos) == -1, "a search that fails answers -1");

int text_hash(Text* text) { return hash_of(text->view()); }

int text_compare(Text* a, Text* b) { return std::clamp(a->view().compare(b->view()), -1, 1); }

int match_prefix(Text* prefix, Text* text) { return text->view().starts_with(prefix->view()); }

static bool occurs_at(Text* pattern, Text* text, int position) {
    for (char character : *pattern)
        if (text->at(position++) != character) return false;
    return true;
}

int match_body(Text* pattern, Text* text, Key<int, "start"> start, Key<int, "len"> length) {
    constexpr int to_the_end = -1;
    const int count = length.value_or(to_the_end);
    const std::int64_t end = count == to_the_end ? text->length : std::int64_t{start.value()} + count;
    for (int position = start.value(); position < end && end - position >= pattern->length; ++position)
        if (occurs_at(pattern, text, position)) return position;
    return -1;
}

int text_pos(Text* text, char wanted) { return text->view().find(wanted); }
int text_rpos(Text* text, char wanted) { return text->view().rfind(wanted); }

Text* subtext(Text* text, int start, int count) {
    // A bad count is left for move_text to report, before it can be mistaken for a size.
    Text* part = new_array<char>(std::clamp(count, 0, text->length));
    move_text(text, start, part, 0, count);
    return part;
}

Text* concatenate(std::initializer_list<std::string_view> pieces, Area* area) {
    int length = 0;
    for (std::string_view piece : pieces) length += piece.size();
    Text* whole = new_array<char>(length, area);
    char* next = whole->data();
    for (std::string_view piece : pieces) next = std::copy(piece.begin(), piece.end(), next);
    return whole;
}

Text* text_append(Text* a, Text* b) { return concatenate({a->view(), b->view()}); }

Text* text_replace_body(Text* destination, Text* source, int count, Key<int, "s-offset"> source_start,
                        Key<int, "d-offset"> destination_start) {
    if (count < 0) fail("Bad count to text-replace ", count);
    move_text(source, source_start.value(), destination, destination_start.value(), count);
    return destination;
}

Text* text_fill(Text* text, char filler) {
    std::fill(text->begin(), text->end(), filler);
    return text;
}

void declare_texts() {
    define<text_hash>("text-hash", BA_PUBLIC);
    define<subtext>("subtext", BA_PUBLIC);
    define<match_prefix>("match-prefix", BA_PUBLIC);
    define(match, "match", BA_PUBLIC);
    define<text_pos>("text-pos", BA_PUBLIC);
    define<text_rpos>("text-rpos", BA_PUBLIC);
    define<text_append>("text-append", BA_PUBLIC);
    define<text_compare>("text-compare", BA_PUBLIC);
    define(text_replace, "text-replace", BA_PUBLIC);
    define<text_fill>("text-fill", BA_PUBLIC);
}

}  // namespace vorn
