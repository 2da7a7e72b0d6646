// The printer writes any value in a fixed form for people to read. It asks the value's type, whose
// `debug-print` comes back here; a class takes its instances' form over with a method named `print`.
#pragma once

#include "kernel/console_ports.h"

namespace vorn {

struct List;

void print(Any value, OutputPort* port);

void print_each(OutputPort* port, std::initializer_list<Any> values);

// The values one after another, with nothing between or after them.
template <class... Parts>
void inspector_output(OutputPort* port, const Parts&... parts) {
    print_each(port, {Any(parts)...});
}

// One line on debug_output, which reaches the console whole, as the language's `output` does.
void output_line(std::initializer_list<Any> parts);

template <class... Parts>
void output(const Parts&... parts) {
    output_line({Any(parts)...});
}

// On the current context's error output.
void Outputone(Any value);

void print_number(Any number, OutputPort* port);
void print_number_radix(int number, int radix, OutputPort* port);
void print_digits(int number, int radix, OutputPort* port);
void print_list(List* list, OutputPort* port);
void print_type(Type* type, OutputPort* port);
void print_object(Type* type, Object* object, OutputPort* port);
void print_array(ArrayType* type, Any array, OutputPort* port);
void print_static_array(StaticArrayType* type, Any array, OutputPort* port);
void print_proc(ProcType* type, Any procedure, OutputPort* port);

// For ASCII letters only.
inline char char_upcase(char character) {
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

// The value of a digit in a radix up to 36, or -1.
int digit(char character, int radix);

}  // namespace vorn
