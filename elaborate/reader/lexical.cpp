#include "elaborate/reader/lexical.h"

#include <climits>
#include <cstdint>

#include "kernel/printer.h"
#include "runtime/runtime.h"
#include "runtime/text_primitives.h"

namespace vorn {

static constexpr int sharp_prefix_length = 2;  // the "#" and the character that says what follows

static bool is_octal_digit(int character) { return character >= '0' && character <= '7'; }

void skip_to_line_end(Form* form) {
    for (int next = form->PeekCh(); next != '\n' && next != end_of_input; next = form->PeekCh())
        form->ReadCh();
}

// A backslash only quotes the next character, unless that starts a code of up to three octal digits.
static int read_string_escape(Form* form) {
    if (!is_octal_digit(form->PeekCh())) return form->ReadCh();
    int code = 0;
    for (int digits = 0; digits < 3 && is_octal_digit(form->PeekCh()); ++digits)
        code = code * 8 + (form->ReadCh() - '0');
    return code % 256;
}

Text* parse_string(Form* form) {
    StringBuffer* string = get_string_buffer();
    for (int next = form->ReadCh(); next != '"' && next != end_of_input; next = form->ReadCh())
        keep(string, next == '\\' ? read_string_escape(form) : next);
    return string->take_text("area"_key = the_current_context()->default_area);
}

int break_char(Form*, int character) {
    switch (character) {
        case '|':
        case '\'':
        case '.':
        case ':':
        case '=':
        case '"':
        case '{': return true;
        default: return is_blank(character);
    }
}

// A backslash takes the next character into the atom, and stays there itself.
static void read_rest_of_atom(Form* form, StringBuffer* atom) {
    for (int next = form->PeekCh(); !form->BreakChar(next); next = form->PeekCh()) {
        keep_next(atom, form);
        if (next == '\\') keep_next(atom, form);
    }
}

// Gives the buffer back.
static Any value_or_symbol(Any value, StringBuffer* atom) {
    if (value.is_void()) value = atom->convert_to_symbol();
    release_string_buffer(atom);
    return value;
}

static bool skip_one_of(std::string_view& text, std::string_view characters) {
    if (text.empty() || characters.find(text.front()) == characters.npos) return false;
    text.remove_prefix(1);
    return true;
}

static bool skip_digits(std::string_view& text) {
    const auto length = text.size();
    while (skip_one_of(text, "0123456789")) continue;
    return text.size() < length;
}

enum class Numeral { none, too_large, fits };

// Whether a numeral names an int, rather than the bits of a word.
static bool names_an_int(std::string_view digits, int radix) {
    return radix == 10 || digits.starts_with('-');
}

// A decimal number must be an int. The other radixes write the bits of a word, so #xFFFFFFFF is -1, but no
// more than 32 of them; with a minus sign they write an int again, so #x-80000000 is the least there is.
static Numeral read_numeral(std::string_view digits, int radix, int& value) {
    const bool negative = digits.starts_with('-');
    const std::uint64_t largest =
        names_an_int(digits, radix) ? std::uint64_t{INT_MAX} + negative : UINT32_MAX;
    skip_one_of(digits, "+-");
    if (digits.empty()) return Numeral::none;

    std::uint64_t magnitude = 0;
    for (char character : digits) {
        const int weight = digit(character, radix);
        if (weight < 0) return Numeral::none;
        magnitude = std::min(magnitude * radix + weight, largest + 1);
    }
    if (magnitude > largest) return Numeral::too_large;
    value = static_cast<int>(static_cast<std::uint32_t>(magnitude));
    if (negative) value = -value;
    return Numeral::fits;
}

// A numeral too large for its notation is no number: rather than give one that was not written, it reads as a
// symbol, as any malformed number does, and the compiler refuses it with `numeral_overflow`.
Any parse_integer(Form*, StringBuffer* atom, int start, int radix) {
    if (start < 0 || start > atom->len) return {};
    int value;
    if (read_numeral(atom->view().substr(start), radix, value) != Numeral::fits) return {};
    return value;
}

// What the letter after a "#" says a number is written in, or 0 when it says no number follows.
static int radix_after_sharp(char letter) {
    switch (letter) {
        case 'x': return 16;
        case 'o': return 8;
        case 'b': return 2;
        default: return 0;
    }
}

const char* numeral_overflow(std::string_view name) {
    int radix = 10;
    if (name.starts_with('#')) {
        radix = name.size() > 1 ? radix_after_sharp(name[1]) : 0;
        if (!radix) return nullptr;
        name.remove_prefix(sharp_prefix_length);
    }
    int ignored;
    if (read_numeral(name, radix, ignored) != Numeral::too_large) return nullptr;
    return names_an_int(name, radix) ? " does not fit in an int" : " has more than 32 bits";
}

static bool is_whole_part(std::string_view text) {
    skip_one_of(text, "+-");
    skip_digits(text);
    return text.empty();
}

static bool is_float(std::string_view text) {
    skip_one_of(text, "+-");
    bool has_mantissa = skip_digits(text);
    const bool has_point = skip_one_of(text, ".");
    if (has_point && skip_digits(text)) has_mantissa = true;
    if (!skip_one_of(text, "Ee")) return text.empty() && has_point;

    skip_one_of(text, "+-");
    const bool has_exponent = skip_digits(text);
    return text.empty() && has_mantissa && (has_point || has_exponent);
}

// The point is a break character, so of 1.5 the atom holds only the 1 so far.
Any parse_float(Form* self, StringBuffer* atom) {
    if (is_whole_part(atom->view()) && self->PeekCh() == '.') {
        keep_next(atom, self);
        read_rest_of_atom(self, atom);
    }
    if (!is_float(atom->view())) return {};
    return parse_float(atom->view());
}

Any parse_number(Form* self, StringBuffer* atom) {
    const Any number = self->ParseFloat(atom);
    return number.is_void() ? self->ParseInteger(atom, 0, 10) : number;
}

Any parse_atom(Form* self) {
    StringBuffer* atom = get_string_buffer();
    const int first = self->ReadCh();
    keep(atom, first);

    const bool may_be_comparison = first == '<' || first == '>' || first == '!';
    if (first == '\\' || (may_be_comparison && self->PeekCh() == '=')) keep_next(atom, self);
    while (first == '.' && self->PeekCh() == '.') keep_next(atom, self);
    read_rest_of_atom(self, atom);
    return value_or_symbol(self->ParseNumber(atom), atom);
}

char lower_case(Form*, char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

int check_char_name(Form* self, StringBuffer* atom, Text* name) {
    if (atom->len - sharp_prefix_length != name->length) return false;
    for (int i = 0; i < name->length; ++i)
        if (self->LowerCase(atom->buf->at(sharp_prefix_length + i)) != self->LowerCase(name->at(i)))
            return false;
    return true;
}

static Any named_character(Form* form, StringBuffer* atom) {
    if (form->CheckCharName(atom, "space"_text)) return ' ';
    if (form->CheckCharName(atom, "newline"_text)) return '\n';
    if (form->CheckCharName(atom, "tab"_text)) return '\t';
    return {};
}

static Any sharp_literal(Form* form, StringBuffer* atom) {
    const std::string_view body = atom->view().substr(sharp_prefix_length);
    switch (atom->view()[1]) {
        case '\\': return body.size() == 1 ? Any(body[0]) : named_character(form, atom);
        case '^': return body.size() == 1 ? Any(static_cast<char>(body[0] - 'a' + 1)) : Any();
        default: {
            const int radix = radix_after_sharp(atom->view()[1]);
            return radix ? form->ParseInteger(atom, sharp_prefix_length, radix) : Any();
        }
    }
}

// After the "#". Void if that began a comment or stood alone.
Any parse_sharp_sign(Form* self) {
    if (accept(self, '|')) {
        skip_block_comment(self);
        return {};
    }
    if (self->BreakChar(self->PeekCh())) return {};

    StringBuffer* atom = get_string_buffer();
    keep(atom, '#');
    read_rest_of_atom(self, atom);
    return value_or_symbol(sharp_literal(self, atom), atom);
}

}  // namespace vorn
