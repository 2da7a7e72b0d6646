// Every call that the run time makes into a higher layer. The layer stores its function here when it starts;
// until then the default does the least that makes sense.
#pragma once

#include <initializer_list>

#include "runtime/any.h"

namespace vorn {

struct Area;

void output_without_ports(Any value);
Text* message_without_ports(const char* prefix, std::initializer_list<Any> parts);
Text* message_with_handler_unheard(Text* message);
void report_error_without_place(Any thrown);

struct Hooks {
    // kernel
    void (*output_one)(Any value) = output_without_ports;  // prints on the context's error output
    // An error's message: the words in front, then what the parts print as.
    Text* (*error_message)(const char* prefix, std::initializer_list<Any> parts) = message_without_ports;
    // Runs the context's error handler, and answers the message with what the handler says after it.
    Text* (*complete_error_message)(Text* message) = message_with_handler_unheard;
    Word (*user_cast)(Type* source, Word value, Type* target) = nullptr;
    void (*flush_console)() = [] {};
    // As the process ends: also what threads have begun to write. Answers whether standard output took it
    // all.
    bool (*finish_console)() = [] { return true; };

    // elaborate
    void (*report_error)() = [] {};  // says where an uncaught error happened
    // Notes where an error strikes, before it unwinds: the pc is in the procedure whose frame is given.
    void (*place_error)(Word pc, Word frame) = [](Word, Word) {};
    // So does a syntax error, which names its own place, with what the syntax writer would be given.
    void (*place_syntax_error)(Text* file, int line, Text* line_text) = [](Text*, int, Text*) {};
    // Says what and where the error that was thrown struck, as far as the debugger has not said it, on a line
    // of its own: nothing caught it.
    void (*report_error_place)(Any thrown) = report_error_without_place;
    void (*crawl_stack_frame)(Word pc, Word frame) = [](Word, Word) {};
    void (*inspect_traced_frame)(Word pc, Word frame) = [](Word, Word) {};  // which a trace has just shown
    int (*print_native_frame)(int index, int pc) = [](int, int) { return 0; };
    void (*do_pre_gc_agenda)() = [] {};
    // A value as an error's message shows it, short; null before the kernel knows how.
    Text* (*value_in_message)(Any value) = [](Any) -> Text* { return nullptr; };
    // Gives a new instance, made in the area, the defaults of its fields that are computed for each instance.
    void (*compute_field_defaults)(Area* area, Type* type, Object* instance) = [](Area*, Type*, Object*) {};
    // Lets a layer set right what a word-for-word copy of an instance must not keep as the original has it.
    void (*copied_instance)(Object* original, Object* copy) = [](Object*, Object*) {};

    // host
    void (*release_host)() = [] {};
    void (*before_dispatching)() = [] {};  // before each event or timer is waited for and handled
};

extern Hooks hooks;

// A thread with windows to keep alive gives them turns while it waits for the network: this is called before
// every wait that would not end at once, and then every tenth of a second until it does. It may raise, which
// gives the wait up. Null, as on every thread that sets nothing, for none.
extern thread_local void (*turn_while_waiting)();

}  // namespace vorn
