// The character level of the reader: blanks, comments, atoms and literals. Private to this folder but for
// `numeral_overflow`; the functions that take `self` are bodies of the methods of Form.
#pragma once

#include "elaborate/reader/form.h"
#include "kernel/string_buffer.h"

namespace vorn {

// The end of input counts as one.
inline bool is_blank(int character) { return character <= ' '; }

// Both leave the end of input out.
inline void keep(StringBuffer* buffer, int character) {
    if (character != end_of_input) buffer->append(static_cast<char>(character));
}
inline void keep_next(StringBuffer* buffer, Form* form) { keep(buffer, form->ReadCh()); }

// Consumes the next character if it is that one.
inline bool accept(Form* form, char expected) {
    return form->PeekCh() == expected && form->ReadCh() == expected;
}

void skip_to_line_end(Form* form);

// After the opening "#|". Comments do not nest, and the character after a bar is never itself the closing
// bar.
template <class ReadCharacter>
void pass_block_comment(const ReadCharacter& read) {
    for (int character = read(); character != end_of_input; character = read())
        if (character == '|' && read() == '#') return;
}

inline void skip_block_comment(Form* form) {
    pass_block_comment([&] { return form->ReadCh(); });
}

// After the opening quote.
Text* parse_string(Form* form);

int break_char(Form* self, int character);
char lower_case(Form* self, char character);
int check_char_name(Form* self, StringBuffer* atom, Text* name);
Any parse_integer(Form* self, StringBuffer* atom, int start, int radix);
Any parse_float(Form* self, StringBuffer* atom);
Any parse_number(Form* self, StringBuffer* atom);
Any parse_sharp_sign(Form* self);
Any parse_atom(Form* self);

// Why a symbol is not the number it is written as: " does not fit in an int" for a decimal or negative one,
// " has more than 32 bits" for one in another radix. Null for every other symbol.
const char* numeral_overflow(std::string_view name);

}  // namespace vorn
