#include "boxes/html/tokenizer.h"
#include "gui/color.h"
#include "kernel/printer.h"
#include "kernel/string_buffer.h"
#include "kernel/symbols.h"

namespace vorn {

static bool read_if_next(InputPort* port, char wanted) {
    if (port->PeekCh() != wanted) return false;
    port->ReadCh();
    return true;
}

// A quoted value runs to its closing quote, a ">" or a line break in it included. One that the page never
// closes would take the rest of the page with it; so at the end of input it ends at its first ">", which ends
// the tag, and what came after that is read again. Such a value leaves no such quote after it, so this
// happens at most once for each kind of quote on a page.
static void end_unclosed(InputPort* port, TextRun& value, int start) {
    const std::size_t tag_end = value.view().find('>', start);
    if (tag_end == std::string_view::npos || !read_again(port, value.view().substr(tag_end))) return;
    value.truncate(static_cast<int>(tag_end));
}

static void read_quoted(InputPort* port, TextRun& value, char quote) {
    const int start = value.length();
    for (int next = port->ReadCh(); next != quote; next = port->ReadCh()) {
        if (next == end_of_input) return end_unclosed(port, value, start);
        value.append(static_cast<char>(next));
    }
}

static bool is_quote(int character) { return character == '"' || character == '\''; }

// The value as written, its quoted and bare pieces joined. A quote right after a closing one, as in
// href="x"", is a slip that would take the page up to the next quote with it, so the value ends before it. A
// "/" between a closing quote and the ">" ends the tag, as in <meta charset="utf-8"/>; in a bare piece it is
// the value's, as in <a href=docs/>.
static void read_value(InputPort* port, TextRun& value) {
    skip_whitespace(port);
    while (port->PeekCh() > ' ' && port->PeekCh() != '>') {
        const auto next = static_cast<char>(port->ReadCh());
        if (!is_quote(next)) {
            value.append(next);
            continue;
        }
        read_quoted(port, value, next);
        if (is_quote(port->PeekCh())) return;
        if (!read_if_next(port, '/')) continue;
        if (port->PeekCh() == '>') return;
        value.append('/');
    }
}

// A value as HTML gives it: as written, with its character references read.
static TextRun with_references(TextRun& written) {
    if (written.view().find('&') == std::string_view::npos) return written;
    TextRun value;
    append_with_references(written.view(), value);
    written.release();
    return value;
}

static TextRun read_attribute_value(InputPort* port) {
    TextRun written;
    read_value(port, written);
    return with_references(written);
}

void read_in_string_body(InputPort* port, StringBuffer* value, char quote) {
    TextRun written;
    read_quoted(port, written, quote);
    value->append(with_references(written).take_text()->view());
}

void read_in_attribute_value_body(InputPort* port, StringBuffer* value) {
    value->append(read_attribute_value(port).take_text()->view());
}

// Reads a value, and lends its first characters to `parse` as a port of their own.
static auto parse_value(InputPort* port, const auto& parse) {
    TextRun value = read_attribute_value(port);
    return try_finally([&] { return parse(value.head); }, [&] { value.release(); });
}

bool read_equal_sign(InputPort* port) {
    if (port->PeekCh() == '"') return true;
    skip_whitespace(port);
    return read_if_next(port, '=');
}

bool has_value_next(InputPort* port) {
    if (port->PeekCh() == '"') return true;
    skip_whitespace(port);
    return port->PeekCh() == '=';
}

void gobble_equal_sign_body(InputPort* port) { read_equal_sign(port); }

void read_unknown_string_value_body(InputPort* port) {
    skip_whitespace(port);
    if (!read_if_next(port, '=')) return;
    TextRun value;
    read_value(port, value);
    value.release();
}

Text* internal_read_string_value_body(InputPort* port) { return read_attribute_value(port).take_text(); }

Text* read_string_value_body(InputPort* port) {
    return read_equal_sign(port) ? internal_read_string_value(port) : nullptr;
}

Symbol* read_symbol_value_body(InputPort* port) {
    return read_equal_sign(port) ? to_symbol(internal_read_string_value(port)->view()) : nullptr;
}

Symbol* read_keyword_value(InputPort* port) {
    if (!read_equal_sign(port)) return nullptr;
    return to_symbol(lower_cased(internal_read_string_value(port)->view()));
}

int read_integer_body(InputPort* digits, int radix) {
    int number = 0;
    for (int next = digits->ReadCh(); next != end_of_input; next = digits->ReadCh()) {
        const int value = digit(static_cast<char>(next), radix);
        if (value < 0) return 0;
        number = number * radix + value;
    }
    return number;
}

// The number, and whether it had a sign.
static Values<int, int> read_signed_integer(StringBuffer* value) {
    const bool is_negative = read_if_next(value, '-');
    const bool has_sign = is_negative || read_if_next(value, '+');
    const int magnitude = read_integer(value, 10);
    return {is_negative ? -magnitude : magnitude, has_sign};
}

int really_read_integer_value_body(InputPort* port) { return parse_value(port, read_signed_integer).first; }

int read_integer_value_body(InputPort* port) {
    return read_equal_sign(port) ? really_read_integer_value(port) : 0;
}

Values<int, int> read_font_value_body(InputPort* port) {
    if (!read_equal_sign(port)) return {0, false};
    return parse_value(port, [](StringBuffer* value) {
        skip_whitespace(value);
        return read_signed_integer(value);
    });
}

FColor* read_color_value_body(InputPort* port) {
    if (!read_equal_sign(port)) return nullptr;
    return parse_value(port, [](StringBuffer* value) {
        const bool is_hex = read_if_next(value, '#');
        if (!is_hex && (value->PeekCh() < '0' || value->PeekCh() > '9')) return HParseColor(value->text());
        const int rgb = read_integer(value, is_hex ? 16 : 10);
        return FAllocColor(rgb >> 8 & 0xFF00, rgb & 0xFF00, rgb << 8 & 0xFF00);
    });
}

void declare_html_attribute_values() {
    define(read_in_string, "read-in-string");
    define(read_in_attribute_value, "read-in-attribute-value");
    define(gobble_equal_sign, "gobble-equal-sign");
    define(read_unknown_string_value, "read-unknown-string-value");
    define(internal_read_string_value, "internal-read-string-value");
    define(read_string_value, "read-string-value");
    define(read_symbol_value, "read-symbol-value");
    define(read_integer, "read-integer");
    define(really_read_integer_value, "really-read-integer-value");
    define(read_integer_value, "read-integer-value");
    define(read_font_value, "read-font-value");
    define(read_color_value, "read-color-value");
}

}  // namespace vorn
