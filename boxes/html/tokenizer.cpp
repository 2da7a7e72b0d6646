#include "boxes/html/tokenizer.h"

#include <algorithm>

#include "host/primitives.h"
#include "kernel/printer.h"
#include "kernel/string_buffer.h"

namespace vorn {

static char lower_case(int character) {
    return static_cast<char>(character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character);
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

// A reference beyond Unicode only has to stay beyond it.
static int read_code_point(InputPort* port, int radix) {
    constexpr int beyond_unicode = 0x110000;
    int code = 0;
    for (int value; (value = digit(static_cast<char>(port->ReadCh()), radix)) >= 0;)
        code = std::min(code * radix + value, beyond_unicode);
    return code;
}

// Control characters would only disturb the layout, so they stay blanks.
static bool is_shown(int code_point) { return code_point >= ' ' && (code_point < 0x7F || code_point > 0x9F); }

char read_numeric_entity_body(InputPort* port) {
    constexpr int middle_dot = 183;
    const bool is_hex = port->PeekCh() == 'x' || port->PeekCh() == 'X';
    if (is_hex) port->ReadCh();
    const int code = read_code_point(port, is_hex ? 16 : 10);
    if (code == middle_dot) return '.';
    if (const int character = character_of_code_point(code); character >= 0 && is_shown(code))
        return static_cast<char>(character);
    output("Numeric entity ", code);
    return ' ';
}

static char character_named(std::string_view name) {
    static constexpr std::pair<std::string_view, char> entities[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"copy", '@'}, {"nbsp", ' '}};
    for (const auto& [known, character] : entities)
        if (name == known) return character;
    output("Symbolic entity ", make_text(name));
    return ' ';
}

// No name is as long as the smallest buffer: an "&" before so many letters was none, and what follows them is
// read as text.
void read_symbolic_entity_body(InputPort* port, StringBuffer* text) {
    with_string_buffer([=](StringBuffer* name) {
        int next = port->ReadCh();
        for (; next != ';' && next != ' ' && next != end_of_input; next = port->ReadCh()) {
            name->append(lower_case(next));
            if (name->len == min_string_buffer_size) break;
        }
        if (next == ';') return text->append(character_named(name->view()));
        text->append('&');
        text->append(name->view());
        if (next == ' ') text->append(' ');
    });
}

static void read_entity(InputPort* port, StringBuffer* text) {
    if (port->PeekCh() != '#') return read_symbolic_entity(port, text);
    port->ReadCh();
    text->append(read_numeric_entity(port));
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
            if (next == '&' && port->PeekCh() != ' ')
                read_entity(port, text);
            else if (next != '<')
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

Graphic* parse_unknown_tag_body(InputPort* port, Symbol* tag) {
    output("unkown tag ", tag);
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
