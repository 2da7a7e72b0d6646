#include "runtime/text_primitives.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/runtime.h"

namespace vorn {

Text* copytext(Text* text, int count) { return make_text(text->view(0, count)); }

void move_text(Text* source, int source_start, Text* destination, int destination_start, int count) {
    if (!is_slice_of(source_start, count, source->length) ||
        !is_slice_of(destination_start, count, destination->length))
        error("out of bounds in move-text");
    std::memmove(destination->data() + destination_start, source->data() + source_start, count);
}

int text_equal(Text* a, Text* b) { return a->view() == b->view(); }

int compare_text(Text* whole, Text* other, int count) {
    if (whole->length != count) return false;
    if (count == 0) return true;
    if (other->length < count) error("out of bounds in compare-text");
    return whole->view() == other->view(0, count);
}

static locale_t plain_locale() {
    static const locale_t plain = newlocale(LC_ALL_MASK, "C", nullptr);
    return plain;
}

float parse_float(std::string_view characters) {
    characters.remove_prefix(std::min(characters.find_first_not_of(" \t\n\v\f\r"), characters.size()));
    // Cut short, or the C library would also take hexadecimal numbers, "inf" and "nan".
    const std::string number(characters.substr(0, characters.find_first_not_of("0123456789+-.eE")));
    return strtof_l(number.c_str(), nullptr, plain_locale());
}

float text_to_float(Text* text, int start, int count) { return parse_float(text->view(start, count)); }

std::string_view spell_float(float number, FloatDigits& room) {
    const locale_t previous = uselocale(plain_locale());
    std::snprintf(room, sizeof room, "%#g", number);
    uselocale(previous);
    return room;
}

void declare_text_primitives() {
    define<move_text>("move-text");
    define<compare_text>("compare-text");
    define<text_equal>("text-equal?");
    define<text_to_float>("text_to_float");
}

}  // namespace vorn
