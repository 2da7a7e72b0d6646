#include "kernel/format.h"

#include "kernel/console_ports.h"
#include "kernel/invoke.h"
#include "kernel/printer.h"
#include "kernel/string_buffer.h"
#include "runtime/runtime.h"
#include "runtime/text_primitives.h"

namespace vorn {

static void format_argument(OutputPort* port, char directive, Any argument) {
    switch (directive) {
        case 'a':
        case 'p': return print(argument, port);
        case 's':
        case 'w': return write(argument, port);
        case 'd': return print_number_radix(argument.as<int>(), 10, port);
        case 'o': return print_number_radix(argument.as<int>(), 8, port);
        case 'x': return print_number_radix(argument.as<int>(), 16, port);
        case 'b': return print_number_radix(argument.as<int>(), 2, port);
        default: fail("Bad format control ", directive);
    }
}

static char lower_case(char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

// Before anything is written, so that a bad control leaves no part of a line behind.
static void check_control(std::string_view control, std::size_t given) {
    std::size_t wanted = 0;
    for (std::size_t i = 0; i < control.size(); ++i) {
        if (control[i] != '~') continue;
        if (++i == control.size()) fail("format's control \"", make_text(control), "\" ends in a lone ~");
        if (control[i] != '~' && control[i] != '%') ++wanted;
    }
    if (wanted > given)
        fail("format's control \"", make_text(control), "\" asks for ", static_cast<int>(wanted),
             wanted == 1 ? " argument, and " : " arguments, and ", static_cast<int>(given),
             given == 1 ? " is given" : " are given");
}

static void format_to(OutputPort* port, std::string_view control, std::span<const Any> arguments) {
    check_control(control, arguments.size());
    std::size_t used = 0;
    for (std::size_t i = 0; i < control.size(); ++i) {
        if (control[i] != '~') {
            port->WriteCh(control[i]);
            continue;
        }
        const char directive = lower_case(control[++i]);
        if (directive == '~') {
            port->WriteCh('~');
        } else if (directive == '%') {
            port->WriteCh('\n');
        } else {
            format_argument(port, directive, arguments[used++]);
        }
    }
}

Text* format_arguments(OutputPort* port, std::string_view control, std::span<const Any> arguments) {
    if (!port)
        return build_text([&](StringBuffer* buffer) { format_to(buffer->output, control, arguments); });
    writing_whole(port, [&](OutputPort* whole) { format_to(whole, control, arguments); });
    return nullptr;
}

static Text* format_rest(OutputPort* port, Text* control, Rest arguments) {
    return format_arguments(port, control->view(), {arguments.begin(), arguments.end()});
}

static void write_escaped(char character, OutputPort* port) {
    if (character >= ' ' && character <= '~') {
        if (character == '\\' || character == '"') port->WriteCh('\\');
        port->WriteCh(character);
        return;
    }
    port->WriteCh('\\');
    for (int shift : {6, 3, 0}) port->WriteCh('0' + (character >> shift & 7));
}

static void write_quoted(Text* text, OutputPort* port) {
    port->WriteCh('"');
    for (char character : *text) write_escaped(character, port);
    port->WriteCh('"');
}

void write(Any value, OutputPort* port) {
    if (value.is<char>())
        format(port, "#\\~a", value);
    else if (Text* text = value.try_as<Text*>())
        write_quoted(text, port);
    else if (value.is<List*>())
        write_list(value.as<List*>(), port);
    else if (is_class(value.type) && value.is_true() && !value.is<Symbol*>())
        runtime_invoke_method(value.type, "write"_sym, value, port);
    else
        print(value, port);
}

// The control that writes a list with this head between its two operands, or null.
static const char* infix_control(Any head) {
    if (head == infix_colon()) return "~w:~w";
    if (head == infix_equal()) return "~w=~w";
    if (head == infix_dot()) return "~w.~w";
    return nullptr;
}

// A list that is too short for the shorthand its head asks for is written in full.
void write_list(List* list, OutputPort* port) {
    if (!list) return port->WriteText("{}"_text);

    List* operands = list->rest;
    if (operands && list->first == "quote"_sym) {
        format(port, "'~w", operands->first);
    } else if (const char* control = infix_control(list->first); control && operands && operands->rest) {
        format(port, control, operands->first, operands->rest->first);
    } else {
        port->WriteCh('{');
        for (List* pair = list; pair; pair = pair->rest) {
            write(pair->first, port);
            if (pair->rest) port->WriteCh(' ');
        }
        port->WriteCh('}');
    }
}

void print_float(float number, OutputPort* port) {
    FloatDigits room;
    for (char character : spell_float(number, room)) port->WriteCh(character);
}

void declare_format() {
    define_constant("infix-dot", infix_dot(), BA_PUBLIC);
    define_constant("infix-equal", infix_equal(), BA_PUBLIC);
    define_constant("infix-colon", infix_colon(), BA_PUBLIC);
    define<format_rest>("format", BA_PUBLIC);
    define<write>("write", BA_PUBLIC);
    define<write_list>("write-list");
    define<print_float>("print-float");
}

}  // namespace vorn
