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

// A ">" ends the value even between quotes, so that a missing quote costs one tag and not the page.
static void read_quoted(InputPort* port, auto& value, char quote) {
    while (port->PeekCh() != '>' && port->PeekCh() != end_of_input && !read_if_next(port, quote))
        value.append(static_cast<char>(port->ReadCh()));
}

static void read_value(InputPort* port, auto& value) {
    skip_whitespace(port);
    while (port->PeekCh() > ' ' && port->PeekCh() != '>') {
        const auto next = static_cast<char>(port->ReadCh());
        if (next == '"' || next == '\'')
            read_quoted(port, value, next);
        else
            value.append(next);
    }
}

void read_in_string_body(InputPort* port, StringBuffer* value, char quote) {
    read_quoted(port, *value, quote);
}

void read_in_attribute_value_body(InputPort* port, StringBuffer* value) { read_value(port, *value); }

// Reads a value, and lends its first characters to `parse` as a port of their own.
static auto parse_value(InputPort* port, const auto& parse) {
    TextRun value;
    read_value(port, value);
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
    if (read_if_next(port, '=')) parse_value(port, [](StringBuffer*) {});
}

Text* internal_read_string_value_body(InputPort* port) {
    TextRun value;
    read_value(port, value);
    return value.take_text();
}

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
