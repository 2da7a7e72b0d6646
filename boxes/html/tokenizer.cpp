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

std::string_view TextRun::view() const {
    return whole ? std::string_view(whole->data(), whole_length) : head->view();
}

void TextRun::truncate(int length) {
    if (whole) whole_length = std::min(whole_length, length);
    head->len = std::min(head->len, length);
}

Text* TextRun::take_text() {
    Text* text = whole ? resized(whole, whole_length) : head->text();
    release();
    return text;
}

void TextRun::release() { release_string_buffer(head); }

// The page's reader

static void init_reader(PageReader* self, InputPort* in) {
    self->in = in;
    self->encoding = static_cast<int>(PageEncoding::undeclared);
    self->reported = nullptr;
    self->again = nullptr;
    self->again_at = 0;
}

static bool has_again(const PageReader* self) { return self->again && self->again_at < self->again->length; }

static int read_from_page(PageReader* self) {
    if (!has_again(self)) return self->in->ReadCh();
    const auto character = static_cast<unsigned char>(self->again->at(self->again_at++));
    if (self->again_at == self->again->length) self->again = nullptr;
    return character;
}

static int peek_at_page(PageReader* self) {
    return has_again(self) ? static_cast<unsigned char>(self->again->at(self->again_at)) : self->in->PeekCh();
}

static int page_content_length(PageReader* self) { return self->in->ContentLength(); }
static Symbol* page_content_type(PageReader* self) { return self->in->ContentType(); }
static int close_page(PageReader* self) { return self->in->Close(); }

bool read_again(InputPort* page, std::string_view characters) {
    auto* reader = try_cast<PageReader>(page);
    if (!reader) return false;
    if (characters.empty()) return true;
    std::string_view unread;
    if (has_again(reader)) unread = reader->again->view().substr(reader->again_at);
    Text* again = new_array<char>(static_cast<int>(characters.size() + unread.size()));
    characters.copy(again->data(), characters.size());
    unread.copy(again->data() + characters.size(), unread.size());
    reader->again = again;
    reader->again_at = 0;
    return true;
}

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

static bool is_written_already(InputPort* port, Text* line) {
    constexpr int buckets = 1021;
    auto* reader = try_cast<PageReader>(port);
    if (!reader) return false;
    if (!reader->reported)
        reader->reported = make<HashTable>("size"_key = buckets, "hash-function"_key = closure<line_hash>(),
                                           "hash-compare"_key = closure<is_same_line>());
    return !reader->reported->put(line, true, "abort-if-there?"_key = true);
}

static void report_once(InputPort* port, const char* what, std::string_view name) {
    Text* line = debug_line(what, name);
    if (!is_written_already(port, line)) output(line);
}

static bool is_one_of_charsets(std::string_view charset, std::initializer_list<std::string_view> charsets) {
    return is_one_of_names(lower_cased(charset), charsets);
}

// A "/" that ends a tag, as in <meta charset=utf-8/>, is no part of the charset.
void declare_page_charset(InputPort* page, std::string_view charset) {
    auto* reader = try_cast<PageReader>(page);
    if (charset.ends_with('/')) charset.remove_suffix(1);
    if (!reader || reader->encoding != static_cast<int>(PageEncoding::undeclared) || charset.empty()) return;
    if (is_one_of_charsets(charset, {"utf-8", "utf8"}))
        reader->encoding = static_cast<int>(PageEncoding::utf8);
    else if (is_one_of_charsets(charset, {"windows-1252", "cp1252", "iso-8859-1", "iso8859-1", "latin1", "l1",
                                          "iso-8859-15", "us-ascii", "ascii"}))
        reader->encoding = static_cast<int>(PageEncoding::code_page);
}

static PageEncoding encoding_of(InputPort* port) {
    auto* reader = try_cast<PageReader>(port);
    return reader ? static_cast<PageEncoding>(reader->encoding) : PageEncoding::undeclared;
}

// Characters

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

static void append_code_point(auto* text, int code_point) {
    if (shows_nothing(code_point)) return;
    if (is_control(code_point) || is_space(code_point)) return text->append(' ');
    const int character = character_of_code_point(code_point);
    text->append(character >= 0 ? static_cast<char>(character) : stand_in);
}

// Character references

// The text of an attribute's value, read again for its references as a port would be.
namespace {
struct ValueCharacters {
    std::string_view value;
    std::size_t at = 0;

    int PeekCh() const { return at < value.size() ? static_cast<unsigned char>(value[at]) : end_of_input; }
    int ReadCh() { return at < value.size() ? static_cast<unsigned char>(value[at++]) : end_of_input; }
};
}  // namespace

// Whether the references are read in running text or in an attribute's value, where an older name written
// without its ";" is read only if neither a letter, a digit nor "=" follows it, for such a name in an address
// is more likely a parameter of a query: "?a=1&copy=2".
enum class ReferenceIn { text, attribute };

// A reference beyond Unicode only has to stay beyond it. The ";" that ends a reference is optional.
static int read_code_point(auto* port, int radix) {
    constexpr int beyond_unicode = 0x110000;
    int code = 0;
    for (int value; (value = digit(static_cast<char>(port->PeekCh()), radix)) >= 0; port->ReadCh())
        code = std::min(code * radix + value, beyond_unicode);
    if (port->PeekCh() == ';') port->ReadCh();
    return code;
}

// References from 128 to 159 mean the characters that the code page has there, as HTML says.
static void append_numbered(InputPort* page, auto* text, int code) {
    constexpr int middle_dot = 183;
    if (code == middle_dot) return text->append('.');
    if (code >= 0x80 && code <= 0x9F && character_of_code_point(code) != code)
        return text->append(static_cast<char>(code));
    if (code == 0 || code > 0x10FFFF || is_control(code)) {
        if (page) report_once(page, "Numeric entity ", std::to_string(code));
        return text->append(' ');
    }
    append_code_point(text, code);
}

static bool is_hex_mark(int character) { return character == 'x' || character == 'X'; }

char read_numeric_entity_body(InputPort* port) {
    const bool is_hex = is_hex_mark(port->PeekCh());
    if (is_hex) port->ReadCh();
    return with_string_buffer([=](StringBuffer* character) {
        append_numbered(port, character, read_code_point(port, is_hex ? 16 : 10));
        return character->len > 0 ? character->view()[0] : ' ';
    });
}

// After "&#": without a digit, what was read stays as it was written.
static void read_numbered_reference(InputPort* page, auto* port, auto* text) {
    port->ReadCh();
    const int mark = is_hex_mark(port->PeekCh()) ? port->ReadCh() : 0;
    if (digit(static_cast<char>(port->PeekCh()), mark ? 16 : 10) < 0) {
        text->append("&#");
        if (mark) text->append(static_cast<char>(mark));
        return;
    }
    append_numbered(page, text, read_code_point(port, mark ? 16 : 10));
}

static bool is_letter_or_digit(int character) {
    return character != end_of_input && digit(static_cast<char>(character), 36) >= 0;
}

static void append_named(auto* text, const NamedCharacter& named) {
    for (const int code_point : named.code_points)
        if (code_point != 0) append_code_point(text, code_point);
}

// A name with its ";". The reader has always known these six in any case.
static const NamedCharacter* character_named_in_full(std::string_view name) {
    if (const NamedCharacter* named = character_named(name)) return named;
    const std::string lower = lower_cased(name);
    return is_one_of_names(lower, {"amp", "lt", "gt", "quot", "copy", "nbsp"}) ? character_named(lower)
                                                                               : nullptr;
}

// The longest older name that the run of letters and digits begins with.
static const NamedCharacter* older_name_at_start(std::string_view run) {
    for (std::size_t length = run.size(); length > 0; --length)
        if (const NamedCharacter* named = character_named(run.substr(0, length)); named && named->is_legacy)
            return named;
    return nullptr;
}

// After "&". A name is read whole with its ";", and an older name also without it, even where the run of
// letters and digits goes on: "&copy2026" is "©2026". An "&" that begins no reference, and a name that HTML
// does not give, stay as they were written.
static void read_named_reference(InputPort* page, auto* port, auto* text, ReferenceIn place) {
    constexpr int longest_name = 32;
    with_string_buffer([=](StringBuffer* name) {
        while (is_letter_or_digit(port->PeekCh()) && name->len < longest_name)
            name->append(static_cast<char>(port->ReadCh()));
        const std::string_view run = name->view();
        const bool is_ended = port->PeekCh() == ';';
        if (const NamedCharacter* named = is_ended ? character_named_in_full(run) : nullptr) {
            port->ReadCh();
            return append_named(text, *named);
        }
        if (const NamedCharacter* named = older_name_at_start(run)) {
            const std::string_view rest = run.substr(named->name.size());
            const int after = rest.empty() ? port->PeekCh() : static_cast<unsigned char>(rest.front());
            if (place == ReferenceIn::text || !(is_letter_or_digit(after) || after == '=')) {
                append_named(text, *named);
                return text->append(rest);
            }
        }
        if (is_ended && !run.empty() && page && place == ReferenceIn::text)
            report_once(page, "Symbolic entity ", run);
        text->append('&');
        text->append(run);
    });
}

void read_symbolic_entity_body(InputPort* port, StringBuffer* text) {
    read_named_reference(port, port, text, ReferenceIn::text);
}

static void read_reference(InputPort* page, auto* port, auto* text, ReferenceIn place) {
    if (port->PeekCh() == '#') return read_numbered_reference(page, port, text);
    read_named_reference(page, port, text, place);
}

void append_with_references(std::string_view value, TextRun& decoded) {
    ValueCharacters characters{value};
    for (int next; (next = characters.ReadCh()) != end_of_input;)
        if (next == '&')
            read_reference(nullptr, &characters, &decoded, ReferenceIn::attribute);
        else
            decoded.append(static_cast<char>(next));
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

static void append_page_character(int lead, auto* port, StringBuffer* text, PageEncoding encoding) {
    if (encoding == PageEncoding::code_page) return text->append(static_cast<char>(lead));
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

// Most of a page's time goes to its running text, so a page's reader is read there without the calls
// through its methods.
namespace {
struct ReadDirectly {
    PageReader* page;

    int ReadCh() const { return read_from_page(page); }
    int PeekCh() const { return peek_at_page(page); }
};
}  // namespace

static Text* read_piece(InputPort* port, auto* characters, bool& goes_on) {
    const PageEncoding encoding = encoding_of(port);
    return with_string_buffer([&](StringBuffer* text) {
        while (!(goes_on = is_full_piece(text))) {
            const int next = characters->ReadCh();
            if (next == end_of_input) break;
            if (next == '&')
                read_reference(port, characters, text, ReferenceIn::text);
            else if (next >= 0x80)
                append_page_character(next, characters, text, encoding);
            else if (next != '<' || !begins_markup(characters->PeekCh()))
                text->append(static_cast<char>(next));
            else if (characters->PeekCh() == '!')
                skip_comment(port);
            else
                break;
        }
        return text->len > 0 ? text->text() : nullptr;
    });
}

Text* read_piece_of_text(InputPort* port, bool& goes_on) {
    if (auto* page = try_cast<PageReader>(port)) {
        ReadDirectly characters{page};
        return read_piece(port, &characters, goes_on);
    }
    return read_piece(port, port, goes_on);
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
    report_once(port, "unkown tag ", tag->view());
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
    Class<"PageReader", PageReader, InputPort>()
        .field("in", &PageReader::in)
        .field("encoding", &PageReader::encoding)
        .field("reported", &PageReader::reported)
        .field("again", &PageReader::again)
        .field("again-at", &PageReader::again_at)
        .init<init_reader>()
        .override<read_from_page>("ReadCh", BA_PUBLIC)
        .override<peek_at_page>("PeekCh", BA_PUBLIC)
        .override<page_content_length>("ContentLength", BA_PUBLIC)
        .override<page_content_type>("ContentType", BA_PUBLIC)
        .override<close_page>("Close", BA_PUBLIC);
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
