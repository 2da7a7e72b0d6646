#include "kernel/error_reporting.h"

#include "kernel/format.h"
#include "kernel/printer.h"
#include "kernel/string_buffer.h"
#include "runtime/hooks.h"
#include "runtime/runtime.h"

namespace vorn {

Any format_error_message(Vector* parts) {
    Outputone("Runtime Error: "_text);
    for (Any part : *parts) Outputone(part);
    return {};
}

// Some messages of the library end their own line, and a line feed at the very end fakes no line after it.
void print_message_parts(StringBuffer* message, std::span<const Any> parts) {
    with_string_buffer([&](StringBuffer* said) {
        for (Any part : parts) print(part, said->output);
        std::string_view words = said->view();
        const bool ends_line = words.ends_with('\n');
        append_escaped(message, words.substr(0, words.size() - ends_line), is_inert_on_a_terminal);
        if (ends_line) message->append('\n');
    });
}

static Text* error_message(const char* prefix, std::initializer_list<Any> parts) {
    return build_text([&](StringBuffer* message) {
        print(make_text(prefix), message->output);
        print_message_parts(message, parts);
    });
}

// A program's own message says what the program wants, on as many lines as it likes.
static Any raise_error_with_parts(Rest parts) {
    raise_error(build_text([&](StringBuffer* buffer) {
        print("Runtime Error: "_text, buffer->output);
        for (Any part : parts) print(part, buffer->output);
    }));
}

// The handler writes on the context's error output, which is shared by the context's threads. It says more of
// the error, such as the macro whose expansion failed, and so follows the message.
static Text* complete_error_message(Text* message) {
    Context* context = the_current_context();
    if (!context || !context->error_handler || this_thread.in_error_handler) return message;
    return build_text([&](StringBuffer* buffer) {
        if (message) print(message, buffer->output);
        with_value(context->error_output, buffer->output, [] { call_error_handler(); });
    });
}

void system_message(Text* message) { Outputone(message); }

// A text in quotes, and anything cut short: a cast of a long list need not copy it whole.
static Text* value_in_message(Any value) {
    constexpr std::size_t longest = 60;
    Text* whole = build_text([&](StringBuffer* buffer) {
        if (value.is<Text*>())
            write(value, buffer->output);
        else
            print(value, buffer->output);
    });
    if (whole->view().size() <= longest) return whole;
    return build_text([&](StringBuffer* buffer) {
        print(make_text(whole->view().substr(0, longest)), buffer->output);
        print(" ..."_text, buffer->output);
    });
}

bool try_quietly(Proc<void()>* attempt, Text** reason) {
    Any thrown;
    const bool completed = with_value(this_thread.in_error_handler, true, [&] {
        return with_value(error_reporting.debugger_on, false,
                          [&] { return run_protected(*attempt, thrown); });
    });
    if (!completed && !is_error(thrown)) throw_value(thrown);
    if (!completed && reason) {
        Text* message = message_of_error(thrown);
        *reason = message ? reason_of_error(message) : ""_text;
    }
    return completed;
}

void declare_error_reporting() {
    define<raise_error_with_parts>("error", BA_PUBLIC);
    hooks.error_message = error_message;
    hooks.complete_error_message = complete_error_message;
    hooks.value_in_message = value_in_message;
    define<format_error_message>("format-error-message");
    define<call_error_handler>("call-error-handler");
    define<cast_error>("cast-error");
    define<system_message>("system-message");
}

}  // namespace vorn
