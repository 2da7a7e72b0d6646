// Formatted output, and the readable form of values.
//
//     format(port, "~a takes ~d arguments~%", name, count);
//     Text* label = format_text("line ~d", line);
//
// ~a and ~p print an argument, ~s and ~w write it readably, ~d ~o ~x and ~b print it as an integer in that
// radix; ~% ends the line and ~~ is a tilde.
#pragma once

#include <span>

#include "runtime/list.h"
#include "runtime/type.h"

namespace vorn {

// With a null port the answer is the text that was made, and otherwise null.
Text* format_arguments(OutputPort* port, std::string_view control, std::span<const Any> arguments);

template <class... A>
Text* format(OutputPort* port, std::string_view control, const A&... given) {
    const std::initializer_list<Any> arguments{Any(given)...};
    return format_arguments(port, control, arguments);
}

template <class... A>
Text* format(OutputPort* port, Text* control, const A&... given) {
    return format(port, control->view(), given...);
}

template <class... A>
Text* format_text(std::string_view control, const A&... given) {
    return format(nullptr, control, given...);
}

void write(Any value, OutputPort* port);
void write_list(List* list, OutputPort* port);

// What the reader puts at the head of a.b, a=b and a:b.
inline Symbol* infix_dot() { return ":SLOT"_sym; }
inline Symbol* infix_equal() { return ":KEY"_sym; }
inline Symbol* infix_colon() { return ":TYPE"_sym; }

void print_float(float number, OutputPort* port);

}  // namespace vorn
