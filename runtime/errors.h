// Raising errors. Each error throws an exception of its own, whose value is its message: the text that the
// error writes when the debugger shows it, or when nothing catches it.
#pragma once

#include <initializer_list>

#include "runtime/catch_frame.h"
#include "runtime/method.h"

namespace vorn {

struct Area;

struct Exception : Object {
    Any value;

    INIT(Any value);
};

// An error's exception is an `Exception` like any that a program makes; only the run time tells them apart.
Exception* make_error_exception(Text* message);
bool is_error(Any thrown);
Text* message_of_error(Any thrown);  // null for what is not an error, or an error without a message

// The end of every error. The debugger, while it is on, shows the message and the stack first. Without a
// catch frame it ends the process with status 1.
[[noreturn]] void raise_error(Text* message);
// The same, for an error that strikes at that pc, in the procedure whose frame is given. The exception is
// made in the area.
[[noreturn]] void raise_error_at(Word pc, Word frame, Text* message, Area* area);
// For an error whose message has been written already, or that has none.
[[noreturn]] void vorn_error();
[[noreturn]] void vorn_syntax_error(Text* file, int line, Text* line_text);
// Through the syntax writer, on a line of its own, as vorn_syntax_error() does while the debugger is on.
void show_syntax_error(Text* file, int line, Text* line_text);

// What a void reference raises, from a fault or from a check that stands for one.
Text* void_reference_message();

[[noreturn, gnu::cold]] void raise_with_message(const char* prefix, std::initializer_list<Any> parts);

// What an error's message says after the words in front that say which kind of error it is: for a caller
// that raises it again as an error of another kind.
Text* reason_of_error(Text* message);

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
// The last step of every error: ends the process if nothing catches the error, else throws its exception.
[[noreturn]] void unwind_after_error(Exception* exception);
// What an overflow of the stack throws: the thread's spare, made ahead, for nothing can be made then. A
// program's try gives the thread a new spare, as it begins and as a throw arrives, once the last is spent,
// however little stack is left; only an overflow that comes before one does, with no program's try between
// it and the last overflow, takes the one that every thread shares.
Exception* stack_overflow_exception();
void renew_overflow_exception();
// What a refused allocation throws when the host refuses the memory for its error as well.
Exception* out_of_memory_exception();
// Whether what was thrown is the error of a refused allocation.
bool is_out_of_memory(Any thrown);
// catch_frame_push, for a try of the program's.
JumpBuffer* push_program_catch_frame(CatchFrame* frame);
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
