#include "boxes/html/tokenizer.h"

#include <algorithm>
#include <string>

#include "boxes/html/entity_names.h"
#include "host/primitives.h"
#include "kernel/hash_table.h"
#include "kernel/printer.h"
#include "kernel/string_buffer.h"
#include "kernel/symbols.h"

namespace vorn {

static char lower_case(int character) {
    return static_cast<char>(character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character);
}

std::string lower_cased(std::string_view text) {
    std::string lower(text);
    for (char& character : lower) character = lower_case(character);
    return lower;
}

static bool is_one_of_names(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::ranges::find(names, name) != names.end();
}

static char getc(InputPort* port) { return static_cast<char>(port->ReadCh()); }
static char peekc(InputPort* port) { return static_cast<char>(port->PeekCh()); }

Any BadHTML_body(Rest parts) {
    error(build_text([=](StringBuffer* message) {
        message->append("Bad html ");
        for (Any part : parts) print(part, message->output);
    }));
}

int all_whitespace_body(Text* text) {
    return std::ranges::all_of(*text, [](char character) { return character <= ' '; });
}

void skip_whitespace_body(InputPort* port) {
    for (int next = port->PeekCh(); next != end_of_input && next <= ' '; next = port->PeekCh())
        port->ReadCh();
}

void skip_until_body(char last, InputPort* port) {
    for (int next = port->ReadCh(); next != last && next != end_of_input;) next = port->ReadCh();
}

// The dashes that open a comment count towards closing it.
void skip_comment_body(InputPort* port) {
    port->ReadCh();
    if (port->PeekCh() != '-') return skip_until('>', port);
    int dashes = 0;
    for (int next = port->ReadCh(); next != end_of_input && (next != '>' || dashes < 2);
         next = port->ReadCh())
        dashes = next == '-' ? dashes + 1 : 0;
}

TextRun::TextRun() : head(get_string_buffer()) {}

void TextRun::append(char character) {
    constexpr int largest_text = max_object_bytes - 2 * word_bytes;
    if (!whole && head->len < largest_string_buffer_size) return head->append(character);
    if (!whole) {
        whole = new_array<char>(2 * head->len);
        whole_length = static_cast<int>(head->view().copy(whole->data(), head->len));
    }
    if (whole_length == largest_text) return;
    if (whole_length == whole->length) whole = resized(whole, std::min(2 * whole_length, largest_text));
    whole->at(whole_length++) = character;
}

void TextRun::append(std::string_view characters) {
    for (const char character : characters) append(character);
}

int TextRun::length() const { return whole ? whole_length : head->len; }

Text* TextRun::take_text() {
    Text* text = whole ? resized(whole, whole_length) : head->text();
    release();
    return text;
}

void TextRun::release() { release_string_buffer(head); }

// The debug output names what a page holds that the reader does not know, once for each name on a page. A
// page's bytes reach the terminal only as printable ASCII, and the others by their codes.
// The backslash is escaped too, so that no name reads as an escape.
static bool shows_as_itself(unsigned char code) { return code >= ' ' && code < 0x7F && code != '\\'; }

static Text* debug_line(const char* what, std::string_view name) {
    return build_text([=](StringBuffer* shown) {
        shown->append(what);
        append_escaped(shown, name, shows_as_itself);
    });
}

// A page can hold a great many names, so the lines written are looked up in a table. It keeps the lines'
// texts rather than the names' symbols, which would stay interned for as long as it lasts and slow the
// interning of the page's further names; and a tag and an entity of one name are named each.
static int line_hash(Any line) {
    return static_cast<int>(std::hash<std::string_view>{}(line.as<Text*>()->view()));
}

static int is_same_line(Any stored, Any sought) {
    return stored.as<Text*>()->view() == sought.as<Text*>()->view();
}

static bool is_written_already(Text* line) {
    constexpr int buckets = 1021;
    if (!page_reading.is_reading) return false;
    if (!page_reading.reported)
        page_reading.reported =
            make<HashTable>("size"_key = buckets, "hash-function"_key = closure<line_hash>(),
                            "hash-compare"_key = closure<is_same_line>());
    return !page_reading.reported->put(line, true, "abort-if-there?"_key = true);
}

static void report_once(const char* what, Symbol* name) {
    Text* line = debug_line(what, name->view());
    if (!is_written_already(line)) output(line);
}

void declare_page_charset(std::string_view charset) {
    if (!page_reading.is_reading || page_reading.encoding != PageEncoding::undeclared || charset.empty())
        return;
    const std::string lower = lower_cased(charset);
    if (lower == "utf-8" || lower == "utf8") {
        page_reading.encoding = PageEncoding::utf8;
    } else if (is_one_of_names(lower, {"windows-1252", "cp1252", "iso-8859-1", "iso8859-1", "latin1", "l1",
                                       "iso-8859-15", "us-ascii", "ascii"})) {
        page_reading.encoding = PageEncoding::code_page;
    } else {
        page_reading.encoding = PageEncoding::foreign;
    }
}

// A character that the code page lacks has one stand-in, but for the spaces, which are blanks, and the marks
// that show nothing (a byte order mark, joiners, the marks of writing direction), which are nothing. Control
// characters would only disturb the layout, so they are blanks; a soft hyphen is nothing, for lines are not
// hyphenated.
constexpr char stand_in = '?';
constexpr int soft_hyphen = 0xAD;

static bool is_space(int code_point) {
    return (code_point >= 0x2000 && code_point <= 0x200A) || code_point == 0x202F || code_point == 0x205F ||
           code_point == 0x3000;
}

static bool shows_nothing(int code_point) {
    return code_point == soft_hyphen || (code_point >= 0x200B && code_point <= 0x200F) ||
           (code_point >= 0x202A && code_point <= 0x202E) || (code_point >= 0x2060 && code_point <= 0x2064) ||
           code_point == 0xFEFF;
}

static bool is_control(int code_point) {
    return code_point != '\t' && code_point != '\n' && code_point != '\r' &&
           (code_point < ' ' || (code_point >= 0x7F && code_point <= 0x9F));
}

static void append_code_point(StringBuffer* text, int code_point) {
    if (shows_nothing(code_point)) return;
    if (is_control(code_point) || is_space(code_point)) return text->append(' ');
    const int character = character_of_code_point(code_point);
    text->append(character >= 0 ? static_cast<char>(character) : stand_in);
}

// A reference beyond Unicode only has to stay beyond it. The ";" that ends a reference is optional.
static int read_code_point(InputPort* port, int radix) {
    constexpr int beyond_unicode = 0x110000;
    int code = 0;
    for (int value; (value = digit(static_cast<char>(port->PeekCh()), radix)) >= 0; port->ReadCh())
        code = std::min(code * radix + value, beyond_unicode);
    if (port->PeekCh() == ';') port->ReadCh();
    return code;
}

// References from 128 to 159 mean the characters that the code page has there, as HTML says.
static void append_numbered(StringBuffer* text, int code) {
    constexpr int middle_dot = 183;
    if (code == middle_dot) return text->append('.');
    if (code >= 0x80 && code <= 0x9F && character_of_code_point(code) != code)
        return text->append(static_cast<char>(code));
    if (code == 0 || code > 0x10FFFF || is_control(code)) {
        report_once("Numeric entity ", to_symbol(std::to_string(code)));
        return text->append(' ');
    }
    append_code_point(text, code);
}

static bool is_hex_mark(int character) { return character == 'x' || character == 'X'; }

char read_numeric_entity_body(InputPort* port) {
    const bool is_hex = is_hex_mark(port->PeekCh());
    if (is_hex) port->ReadCh();
    return with_string_buffer([=](StringBuffer* character) {
        append_numbered(character, read_code_point(port, is_hex ? 16 : 10));
        return character->len > 0 ? character->view()[0] : ' ';
    });
}

// After "&#": without a digit, what was read stays as it was written.
static void read_numbered_reference(InputPort* port, StringBuffer* text) {
    port->ReadCh();
    const int mark = is_hex_mark(port->PeekCh()) ? port->ReadCh() : 0;
    if (digit(static_cast<char>(port->PeekCh()), mark ? 16 : 10) < 0) {
        text->append("&#");
        if (mark) text->append(static_cast<char>(mark));
        return;
    }
    append_numbered(text, read_code_point(port, mark ? 16 : 10));
}

static bool is_letter_or_digit(int character) {
    return character != end_of_input && digit(static_cast<char>(character), 36) >= 0;
}

// A name needs its ";". The reader has always known these six in any case.
static int code_point_of_reference(std::string_view name) {
    if (const int code_point = code_point_named(name); code_point >= 0) return code_point;
    const std::string lower = lower_cased(name);
    return is_one_of_names(lower, {"amp", "lt", "gt", "quot", "copy", "nbsp"}) ? code_point_named(lower) : -1;
}

// An "&" that begins no reference, and a name that HTML does not give, stay as they were written; only the
// ";" of a reference is read with it.
void read_symbolic_entity_body(InputPort* port, StringBuffer* text) {
    constexpr int longest_name = 32;
    with_string_buffer([=](StringBuffer* name) {
        while (is_letter_or_digit(port->PeekCh()) && name->len < longest_name)
            name->append(static_cast<char>(port->ReadCh()));
        const bool is_ended = port->PeekCh() == ';';
        const int code_point = is_ended ? code_point_of_reference(name->view()) : -1;
        if (code_point >= 0) {
            port->ReadCh();
            return append_code_point(text, code_point);
        }
        if (is_ended && name->len > 0) report_once("Symbolic entity ", name->convert_to_symbol());
        text->append('&');
        text->append(name->view());
    });
}

static void read_entity(InputPort* port, StringBuffer* text) {
    if (port->PeekCh() == '#') return read_numbered_reference(port, text);
    read_symbolic_entity(port, text);
}

// Until the page says how it is written, a run of bytes that reads as UTF-8 is one character, and any other
// byte is the code page's. The second byte of a run rules out the runs that UTF-8 forbids: the long ways of
// writing a short code, the surrogates, and what is beyond Unicode.
static bool may_be_second(int lead, int next) {
    if (next < 0x80 || next > 0xBF) return false;
    if (lead == 0xE0) return next >= 0xA0;
    if (lead == 0xED) return next <= 0x9F;
    if (lead == 0xF0) return next >= 0x90;
    if (lead == 0xF4) return next <= 0x8F;
    return true;
}

static void append_page_character(int lead, InputPort* port, StringBuffer* text) {
    const PageEncoding encoding = page_reading.encoding;
    if (encoding == PageEncoding::code_page) return text->append(static_cast<char>(lead));
    if (encoding == PageEncoding::foreign) return text->append(stand_in);
    const int length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 1;
    char run[4] = {static_cast<char>(lead)};
    int code_point = lead & (0x7F >> length);
    int read = 1;
    for (; read < length; ++read) {
        const int next = port->PeekCh();
        if (read == 1 ? !may_be_second(lead, next) : next < 0x80 || next > 0xBF) break;
        run[read] = static_cast<char>(port->ReadCh());
        code_point = code_point << 6 | (next & 0x3F);
    }
    if (length > 1 && read == length) return append_code_point(text, code_point);
    if (encoding == PageEncoding::utf8) return text->append(stand_in);
    text->append(std::string_view(run, read));
}

// Only these begin markup after a "<"; any other "<" is text, as in "a < b".
static bool begins_markup(int character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           character == '/' || character == '!' || character == '?';
}

// Room is left for the longest that an entity can add. A piece ends after white space where one comes near
// its end, so that the pieces cut no word and no line in two; a longer word is cut where the room ends.
constexpr int longest_piece = largest_string_buffer_size - 2 * min_string_buffer_size;
constexpr int shortest_full_piece = longest_piece - min_string_buffer_size;

static bool is_full_piece(const StringBuffer* text) {
    return text->len >= longest_piece || (text->len >= shortest_full_piece && text->view().back() <= ' ');
}

Text* read_piece_of_text(InputPort* port, bool& goes_on) {
    return with_string_buffer([&](StringBuffer* text) {
        while (!(goes_on = is_full_piece(text))) {
            const int next = port->ReadCh();
            if (next == end_of_input) break;
            if (next == '&')
                read_entity(port, text);
            else if (next >= 0x80)
                append_page_character(next, port, text);
            else if (next != '<' || !begins_markup(port->PeekCh()))
                text->append(static_cast<char>(next));
            else if (port->PeekCh() == '!')
                skip_comment(port);
            else
                break;
        }
        return text->len > 0 ? text->text() : nullptr;
    });
}

Text* read_until_markup_body(InputPort* port) {
    TextRun run;
    read_running_text(port, [&](Text* piece) { run.append(piece->view()); });
    if (run.length() > 0) return run.take_text();
    run.release();
    return nullptr;
}

static Symbol* read_lower_case_symbol(InputPort* port, bool (*belongs)(int character)) {
    return with_string_buffer([=](StringBuffer* name) {
        while (belongs(port->PeekCh())) name->append(lower_case(port->ReadCh()));
        return name->convert_to_symbol();
    });
}

// The "/" of <br/> is not part of the name.
Symbol* read_tag_body(InputPort* port) {
    return with_string_buffer([=](StringBuffer* name) {
        for (int next = port->PeekCh(); next > ' ' && next != '>'; next = port->PeekCh()) {
            port->ReadCh();
            if (next != '/' || name->len == 0 || port->PeekCh() != '>') name->append(lower_case(next));
        }
        return name->convert_to_symbol();
    });
}

static Symbol* read_rest_of_end_tag(InputPort* port) {
    Symbol* name = read_tag(port);
    skip_until('>', port);
    return name;
}

void read_close_tag_body(InputPort* port, Symbol*) { read_rest_of_end_tag(port); }

Symbol* read_end_tag_if_next(InputPort* port) {
    if (port->PeekCh() != '/') return nullptr;
    port->ReadCh();
    return read_rest_of_end_tag(port);
}

bool skip_to_tag(InputPort* port) {
    for (skip_until('<', port); port->PeekCh() == '!'; skip_until('<', port)) skip_comment(port);
    return port->PeekCh() != end_of_input;
}

void skip_tag_body_body(InputPort* port, Symbol* tag) {
    while (skip_to_tag(port))
        if (read_end_tag_if_next(port) == tag) return;
}

void skip_raw_text(InputPort* port, Symbol* tag) {
    for (skip_until('<', port); port->PeekCh() != end_of_input; skip_until('<', port))
        if (read_end_tag_if_next(port) == tag) return;
}

Graphic* parse_unknown_tag_body(InputPort* port, Symbol* tag) {
    report_once("unkown tag ", tag);
    ignore_attributes(port);
    return nullptr;
}

static bool is_name_character(int character) {
    return character != end_of_input &&
           (digit(static_cast<char>(character), 36) >= 0 || character == '.' || character == '-');
}

// What can begin no name, such as a stray quote or the "/" of <br />, is passed over.
Symbol* read_name_body(InputPort* port) {
    while (!is_name_character(port->PeekCh())) {
        const int skipped = port->ReadCh();
        if (skipped == '>' || skipped == end_of_input) return nullptr;
    }
    return read_lower_case_symbol(port, is_name_character);
}

void ignore_attributes_body(InputPort* port) {
    read_attributes(port, [](Symbol*) { return false; });
}

void declare_html_tokenizer() {
    define(BadHTML, "BadHTML");
    define<getc>("getc");
    define<peekc>("peekc");
    define(all_whitespace, "all-whitespace?");
    define(skip_whitespace, "skip-whitespace");
    define(skip_until, "skip-until");
    define(skip_comment, "skip-comment");
    define(read_numeric_entity, "read-numeric-entity");
    define(read_symbolic_entity, "read-symbolic-entity");
    define(read_until_markup, "read-until-markup");
    define(read_tag, "read-tag");
    define(read_close_tag, "read-close-tag");
    define(skip_tag_body, "skip-tag-body");
    define(parse_unknown_tag, "parse-unknown-tag");
    define(read_name, "read-name");
    define(ignore_attributes, "ignore-attributes");
}

}  // namespace vorn
