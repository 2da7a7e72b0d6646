// Writing on the current context's error output without raising. To raise, see runtime/errors.h.
#pragma once

#include <span>

#include "runtime/array.h"

namespace vorn {

struct StringBuffer;

Any format_error_message(Vector* parts);  // "Runtime Error: " and the parts

// The parts of a message, after the words in front that say which kind of error it is. They may hold text
// from outside, which a server or a file's name could fill with a terminal's commands, and such bytes are
// escaped: a message is written whole, on one line.
void print_message_parts(StringBuffer* message, std::span<const Any> parts);
void system_message(Text* message);

// For an attempt whose failure is nobody's concern: no message, no error handler, no debugger. Answers
// whether it came to its end, and after an error sets the reason, if asked, to what the error would have
// written after the words that say which kind of error it is. A throw that is not an error goes on.
bool try_quietly(Proc<void()>* attempt, Text** reason = nullptr);

}  // namespace vorn
