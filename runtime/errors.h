// Raising errors. The message is written first, on the context's error output; what is then thrown is always
// the same object, `unknown_exception`.
#pragma once

#include <initializer_list>

#include "runtime/catch_frame.h"
#include "runtime/method.h"

namespace vorn {

struct Exception : Object {
    Any value;

    INIT(Any value);
};

extern Exception* unknown_exception;

// Runs the context's error handler, shows the stack while the debugger is on, and unwinds. Without a catch
// frame it ends the process with status 1.
[[noreturn]] void vorn_error();
[[noreturn]] void vorn_syntax_error(Text* file, int line, Text* line_text);
// Through the syntax writer, on a line of its own, as vorn_syntax_error() does while the debugger is on.
void show_syntax_error(Text* file, int line, Text* line_text);

[[noreturn, gnu::cold]] void raise_with_message(const char* prefix, std::initializer_list<Any> parts);

// While set, an error writes its reason alone, without the words in front that say which kind of error it
// is: for a caller that takes the reason, to raise it again as an error of another kind.
inline thread_local bool writing_reasons_alone = false;

// The language's `error`: "Runtime Error: " and the parts.
template <class... Parts>
[[noreturn, gnu::cold, gnu::noinline]] void error(const Parts&... parts) {
    raise_with_message("Runtime Error: ", {Any(parts)...});
}

// The library's own checks: "Error: " and the parts.
template <class... Parts>
[[noreturn, gnu::cold, gnu::noinline]] void fail(const Parts&... parts) {
    raise_with_message("Error: ", {Any(parts)...});
}

void call_error_handler();
[[noreturn]] void unwind_after_error();  // the last step of vorn_error
[[noreturn]] void HExit(int status);

// While the debugger is on, errors are shown through these before they unwind.
struct ErrorReporting {
    bool debugger_on = true;
    Proc<void(int pc, int frame)>* report = nullptr;
    Proc<int(int index, int pc, int frame)>* print_frame = nullptr;  // answers whether to go on
    Proc<void(Text* file, int line, Text* line_text)>* report_syntax = nullptr;
};

extern ErrorReporting error_reporting;

void set_console_error_handler();

// Whether a syntax writer names the error's file and line. An error that has none, such as one in a text
// that a program elaborates, names no place.
bool has_syntax_error_place(Text* file, int line);

}  // namespace vorn
