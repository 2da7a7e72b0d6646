#include "runtime/errors.h"

#include <unistd.h>

#include <cstdio>

#include "runtime/collector.h"
#include "runtime/hooks.h"
#include "runtime/native_frames.h"
#include "runtime/runtime.h"

namespace vorn {

Hooks hooks;
thread_local void (*turn_while_waiting)();
ErrorReporting error_reporting;
Exception* unknown_exception = nullptr;

static void write_error(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

void output_without_ports(Any value) {
    if (auto* text = value.try_as<Text*>())
        write_error(text->view());
    else if (auto* symbol = value.try_as<Symbol*>())
        write_error(symbol->view());
    else if (auto* type = value.try_as<Type*>(); type && type->name)
        write_error(type->name->view());
    else
        std::fprintf(stderr, value.is<char>() ? "%c" : "%d", static_cast<int>(value.value));
}

void raise_with_message(const char* prefix, std::initializer_list<Any> parts) {
    if (!writing_reasons_alone) hooks.output_one(make_text(prefix));
    for (Any part : parts) hooks.output_one(part);
    vorn_error();
}

void index_out_of_bounds() {
    for (Word frame = to_word(__builtin_frame_address(0)); frame; frame = get_next_sp(frame))
        if (ProcDebugInfo* info = library_debug_info(get_next_pc(frame)))
            error("Array index out of bounds in ", info->method_name);
    error("Array index out of bounds");
}

// A handler that raises would otherwise be called for its own error, without end.
void call_error_handler() {
    Context* context = the_current_context();
    if (!context || !context->error_handler || this_thread.in_error_handler) return;
    with_value(this_thread.in_error_handler, true, [&] { (*context->error_handler)(); });
}

static void exit_unless_caught() {
    if (this_thread.catch_frames) return;
    hooks.report_error();
    HExit(1);
}

void unwind_after_error() {
    exit_unless_caught();
    throw_value(unknown_exception);
}

// The message may still wait in a console port's buffer, and whatever follows must not overtake it.
void vorn_error() {
    const Word frame = to_word(__builtin_frame_address(0));
    hooks.place_error(get_next_pc(frame), get_next_sp(frame), nullptr);
    call_error_handler();
    if (!this_thread.catch_frames) hooks.output_one('\n');  // the process ends, but the line first
    hooks.flush_console();
    exit_unless_caught();
    if (error_reporting.debugger_on) breakpoint();
    unwind_after_error();
}

void show_syntax_error(Text* file, int line, Text* line_text) {
    hooks.flush_console();
    write_error("\n");
    in_area(this_thread.system_area, [&] { (*error_reporting.report_syntax)(file, line, line_text); });
}

void vorn_syntax_error(Text* file, int line, Text* line_text) {
    hooks.flush_console();
    exit_unless_caught();
    if (error_reporting.debugger_on)
        show_syntax_error(file, line, line_text);
    else
        hooks.place_syntax_error(file, line, line_text);
    unwind_after_error();
}

// Other threads may still be running, so nothing is torn down. An error on the way changes nothing.
void HExit(int status) {
    error_reporting.debugger_on = false;
    this_thread.in_error_handler = true;
    for (auto* step : {hooks.finish_console, hooks.release_host}) try_catch(step, [](Any) {});
    std::fflush(nullptr);
    write_collection_count();
    _exit(status);
}

static void report_on_console(int pc, int frame) {
    if (pc || frame) hooks.inspect_traced_frame(pc, frame);
}

static int print_frame_on_console(int index, int pc, int) { return hooks.print_native_frame(index, pc); }

bool has_syntax_error_place(Text* file, int line) { return line || (file && file->length); }

static void report_syntax_on_console(Text* file, int line, Text* line_text) {
    if (has_syntax_error_place(file, line)) {
        if (file) write_error(file->view());
        std::fprintf(stderr, ":%d\n", line);
    }
    if (line_text) write_error(line_text->view());
}

static void set_error_handler(Proc<void(int, int)>* report, Proc<int(int, int, int)>* print_frame) {
    error_reporting.report = report;
    error_reporting.print_frame = print_frame;
}

static void set_syntax_error_handler(Proc<void(Text*, int, Text*)>* report) {
    error_reporting.report_syntax = report;
}

void set_console_error_handler() {
    set_error_handler(closure<report_on_console>(), closure<print_frame_on_console>());
    set_syntax_error_handler(closure<report_syntax_on_console>());
}

static void debugger_on() { error_reporting.debugger_on = true; }
static void debugger_off() { error_reporting.debugger_on = false; }

// Programs use it where a value is expected.
static Any vorn_error_expression() { vorn_error(); }

static void init(Exception* self, Any value) { self->value = value; }

void declare_errors() {
    Class<"Exception", Exception>(BA_PUBLIC).field("value", &Exception::value, BA_PUBLIC).init<init>();
    unknown_exception = make<Exception>(nullptr);
    set_console_error_handler();

    define_constant("unknown-exception", unknown_exception);
    define<HExit>("HExit");
    define<vorn_error_expression>("vorn-error");
    define<vorn_syntax_error>("vorn-syntax-error");
    define<debugger_on>("debugger-on");
    define<debugger_off>("debugger-off");
    define<set_console_error_handler>("set-console-error-handler");
    define<set_syntax_error_handler>("set-syntax-error-handler");
    define<set_error_handler>("set-error-handler");
}

}  // namespace vorn
