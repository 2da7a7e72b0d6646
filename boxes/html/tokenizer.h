// The characters of an HTML page: running text, tags and their attributes.
//
// There is no stream of tokens. Every decision is taken on one character of look-ahead, and the end of input
// ends every loop.
#pragma once

#include <string>

#include "kernel/port.h"
#include "runtime/runtime.h"

namespace vorn {

struct FColor;
struct Graphic;
struct HashTable;
struct StringBuffer;

// How the bytes of the page being read stand for characters: as UTF-8, or as the code page's. Until the page
// says, and where it names a charset that the reader does not know, a run of bytes that reads as UTF-8 is one
// character and any other byte the code page's.
enum class PageEncoding : int { undeclared, utf8, code_page };

// A page is read through one of these, which keeps what the reading of the page needs besides its handlers'
// state: the encoding, the names that the debug output has named already, each once on a page, and what is to
// be read again. Each page has its own, so that pages read at once, on one thread or on several, keep theirs
// apart. A program that calls the reader on a port of its own has none: every name is then named, and what
// would be read again is not.
struct PageReader : InputPort {
    InputPort* in;
    int encoding;         // a PageEncoding
    HashTable* reported;  // the lines written, from the first on
    Text* again;          // read before `in`, from `again_at` on
    int again_at;

    INIT(InputPort* in);
};

// Takes a charset that the page declares, in any case. The first holds: that of the reply's Content-Type, or
// else that of the page's first <meta> that names one.
void declare_page_charset(InputPort* page, std::string_view charset);

// Names and values that HTML writes in either case: A to Z become a to z.
std::string lower_cased(std::string_view text);

PROCEDURE(BadHTML, Any(Rest parts));
PROCEDURE(all_whitespace, int(Text* text));
PROCEDURE(skip_whitespace, void(InputPort* port));
PROCEDURE(skip_until, void(char last, InputPort* port));

// Up to and including the next "<" that does not begin a comment; null if there is no text before it.
PROCEDURE(read_until_markup, Text*(InputPort* port));

// The same run in pieces that each fit in a buffer, for a run can be as long as the page: a piece, or null if
// there is no text, and whether the run goes on after it.
Text* read_piece_of_text(InputPort* port, bool& goes_on);

template <class Take>
void read_running_text(InputPort* port, const Take& take) {
    for (bool goes_on = true; goes_on;)
        if (Text* piece = read_piece_of_text(port, goes_on)) take(piece);
}

PROCEDURE(read_numeric_entity, char(InputPort* port));
PROCEDURE(read_symbolic_entity, void(InputPort* port, StringBuffer* text));
PROCEDURE(skip_comment, void(InputPort* port));

PROCEDURE(read_tag, Symbol*(InputPort* port));
PROCEDURE(read_close_tag, void(InputPort* port, Symbol* expected));  // any name will do
PROCEDURE(skip_tag_body, void(InputPort* port, Symbol* tag));
PROCEDURE(parse_unknown_tag, Graphic*(InputPort* port, Symbol* tag));

// Drops all up to the name of the next tag, and answers whether there is one. Entities are not looked for,
// since the "&" of a query or a script would swallow the tags that follow it.
bool skip_to_tag(InputPort* port);

// Drops all up to and including the end tag of that name. What a title, a script or a style holds is no
// markup, so that a "<!--" in a script's text begins no comment.
void skip_raw_text(InputPort* port, Symbol* tag);

// If an end tag is next, reads it and answers its name.
Symbol* read_end_tag_if_next(InputPort* port);

// An attribute's name, or null when the tag has ended.
PROCEDURE(read_name, Symbol*(InputPort* port));
PROCEDURE(ignore_attributes, void(InputPort* port));
PROCEDURE(gobble_equal_sign, void(InputPort* port));
PROCEDURE(read_in_string, void(InputPort* port, StringBuffer* value, char quote));
PROCEDURE(read_in_attribute_value, void(InputPort* port, StringBuffer* value));
PROCEDURE(internal_read_string_value, Text*(InputPort* port));
PROCEDURE(read_integer, int(InputPort* digits, int radix));  // 0 unless all are digits
PROCEDURE(really_read_integer_value, int(InputPort* port));

// These start at the "=".
PROCEDURE(read_unknown_string_value, void(InputPort* port));
PROCEDURE(read_string_value, Text*(InputPort* port));
PROCEDURE(read_symbol_value, Symbol*(InputPort* port));
Symbol* read_keyword_value(InputPort* port);  // for values that HTML writes in either case: lower-cased
PROCEDURE(read_integer_value, int(InputPort* port));
PROCEDURE(read_font_value, Values<int, int>(InputPort* port));  // the size, and whether it is relative
PROCEDURE(read_color_value, FColor*(InputPort* port));

// An attribute value, or a whole run of text, which can be longer than the pooled buffers allow: once the
// buffer is full the value goes on in a text of its own, which doubles as it fills, up to the largest text.
// The buffer keeps the first characters, which is all that a number or a colour needs.
class TextRun {
public:
    StringBuffer* head;

    TextRun();
    void append(char character);  // past the largest text, characters are dropped
    void append(std::string_view characters);
    int length() const;
    std::string_view view() const;
    void truncate(int length);  // to its first characters
    Text* take_text();          // gives the buffer back
    void release();

private:
    Text* whole = nullptr;  // every character, once the buffer is full
    int whole_length = 0;
};

// Has the page's reader read those characters again, before what is still to be read, and answers whether it
// can: only a page's reader can.
bool read_again(InputPort* page, std::string_view characters);

// Appends an attribute's value with its character references read, as HTML reads them there.
void append_with_references(std::string_view value, TextRun& decoded);

// Reads the "=" between an attribute's name and its value, and answers whether it was there. Without it the
// attribute has no value: the typed readers below then consume nothing and answer null, or 0 for numbers.
bool read_equal_sign(InputPort* port);

// Answers whether a value follows, as read_equal_sign does, but leaves the "=" to be read.
bool has_value_next(InputPort* port);

// Reads the rest of a tag. `take` gets each attribute's name, and answers whether it has read the value.
template <class Take>
void read_attributes(InputPort* port, const Take& take) {
    while (Symbol* name = read_name(port))
        if (!take(name)) read_unknown_string_value(port);
}

}  // namespace vorn
