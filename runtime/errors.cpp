#include "runtime/errors.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "runtime/class_layout.h"
#include "runtime/collector.h"
#include "runtime/faults.h"
#include "runtime/hooks.h"
#include "runtime/native_frames.h"
#include "runtime/runtime.h"

namespace vorn {

Hooks hooks;
thread_local void (*turn_while_waiting)();
ErrorReporting error_reporting;
static MethodTable* error_exception_table;
static Exception* stack_overflow;
static Exception* out_of_memory;

static void write_error(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

static void append_plainly(std::string& text, Any value) {
    if (auto* characters = value.try_as<Text*>())
        text += characters->view();
    else if (auto* symbol = value.try_as<Symbol*>())
        text += symbol->view();
    else if (auto* type = value.try_as<Type*>(); type && type->name)
        text += type->name->view();
    else if (value.is<char>())
        text += static_cast<char>(value.value);
    else
        text += std::to_string(static_cast<int>(value.value));
}

void output_without_ports(Any value) {
    std::string text;
    append_plainly(text, value);
    write_error(text);
}

Text* message_without_ports(const char* prefix, std::initializer_list<Any> parts) {
    std::string text = prefix;
    for (Any part : parts) append_plainly(text, part);
    return make_text(text);
}

Text* message_with_handler_unheard(Text* message) {
    call_error_handler();
    return message;
}

void report_error_without_place(Any thrown) {
    if (Text* message = message_of_error(thrown); message && !error_reporting.debugger_on) {
        hooks.output_one(message);
        hooks.output_one('\n');
    }
}

Exception* make_error_exception(Text* message) {
    auto* exception = make<Exception>(message);
    header_of(exception) = to_word(error_exception_table);
    return exception;
}

bool is_error(Any thrown) {
    auto* exception = thrown.try_as<Exception*>();
    return exception && method_table(exception) == error_exception_table;
}

Text* message_of_error(Any thrown) {
    return is_error(thrown) ? thrown.as<Exception*>()->value.try_as<Text*>() : nullptr;
}

Text* reason_of_error(Text* message) {
    for (std::string_view prefix : {"Runtime Error: ", "Error: "})
        if (message->view().starts_with(prefix)) return make_text(message->view().substr(prefix.size()));
    return message;
}

void raise_with_message(const char* prefix, std::initializer_list<Any> parts) {
    raise_error(hooks.error_message(prefix, parts));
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

// With no catch frame the process ends, and says what the error was first.
void unwind_after_error(Exception* exception) {
    if (this_thread.catch_frames) throw_value(exception);
    if (Text* message = message_of_error(exception)) hooks.output_one(message);
    hooks.output_one('\n');
    hooks.flush_console();
    hooks.report_error();
    HExit(1);
}

// The message may still wait in a console port's buffer, and whatever follows must not overtake it.
void raise_error_at(Word pc, Word frame, Text* message, Area* area) {
    const bool shown = error_reporting.debugger_on && this_thread.catch_frames;
    hooks.place_error(pc, frame);
    Exception* exception = in_area(area, [&] {
        message = hooks.complete_error_message(message);
        if (shown) {
            if (message) hooks.output_one(message);
            hooks.flush_console();
            report_stack(pc, frame);
        }
        return make_error_exception(message);
    });
    unwind_after_error(exception);
}

void raise_error(Text* message) {
    const Word frame = to_word(__builtin_frame_address(0));
    raise_error_at(get_next_pc(frame), get_next_sp(frame), message, this_thread.current_area);
}

void vorn_error() {
    const Word frame = to_word(__builtin_frame_address(0));
    raise_error_at(get_next_pc(frame), get_next_sp(frame), nullptr, this_thread.current_area);
}

Exception* stack_overflow_exception() {
    Exception* exception = std::exchange(this_thread.spare_overflow, nullptr);
    if (!exception) exception = stack_overflow;
    exception->value = "Stack overflow"_text;
    return exception;
}

Exception* out_of_memory_exception() { return out_of_memory; }

bool is_out_of_memory(Any thrown) {
    const Text* message = message_of_error(thrown);
    return message && message->view() == out_of_memory->value.as<Text*>()->view();
}

static void make_spare_overflow() {
    this_thread.spare_overflow =
        in_area(area_for_reports(), [] { return make_error_exception("Stack overflow"_text); });
}

// A try deep in a recursion, or one that has just caught an overflow, may have too little stack left to make
// the spare, and the making must not overflow in its turn: so it is made on the signal stack, which no
// handler is using while a try runs.
void renew_overflow_exception() {
    if (!this_thread.spare_overflow) call_on_signal_stack(make_spare_overflow);
}

JumpBuffer* push_program_catch_frame(CatchFrame* frame) {
    renew_overflow_exception();
    return catch_frame_push(frame);
}

void show_syntax_error(Text* file, int line, Text* line_text) {
    hooks.flush_console();
    write_error("\n");
    in_area(this_thread.system_area, [&] { (*error_reporting.report_syntax)(file, line, line_text); });
}

// The exception's message is the line of text without its line end, as every error's is.
void vorn_syntax_error(Text* file, int line, Text* line_text) {
    hooks.flush_console();
    std::string_view message = line_text ? line_text->view() : "";
    if (message.ends_with('\n')) message.remove_suffix(1);
    Exception* exception = make_error_exception(make_text(message));
    if (!this_thread.catch_frames) {
        hooks.report_error();
        HExit(1);
    }
    if (error_reporting.debugger_on)
        show_syntax_error(file, line, line_text);
    else
        hooks.place_syntax_error(file, line, line_text);
    unwind_after_error(exception);
}

// Other threads may still be running, so nothing is torn down. An error on the way changes nothing, but
// output that standard output refused at the end fails the process as any other refused write does.
void HExit(int status) {
    error_reporting.debugger_on = false;
    this_thread.in_error_handler = true;
    bool written = true;
    try_catch([&] { written = hooks.finish_console(); }, [](Any) {});
    try_catch(hooks.release_host, [](Any) {});
    std::fflush(nullptr);
    write_collection_count();
    _exit(written ? status : 1);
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
    in_area(permanent_area, [] {
        const MethodTable* table = method_table(type_of<Exception*>()->prototype());
        error_exception_table = make_method_table(permanent_area, table->type, 0, table->length);
        std::copy_n(&table->length + 1, table->length, &error_exception_table->length + 1);
        // An overflow may strike anywhere, the allocator included.
        stack_overflow = make_error_exception(nullptr);
        out_of_memory = make_error_exception("Runtime Error: System out of memory"_text);
        this_thread.spare_overflow = make_error_exception(nullptr);
    });
    set_console_error_handler();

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
