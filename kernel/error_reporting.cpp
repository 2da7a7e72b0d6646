#include "kernel/error_reporting.h"

#include "kernel/printer.h"
#include "kernel/string_buffer.h"
#include "runtime/runtime.h"

namespace vorn {

Any format_error_message(Vector* parts) {
    if (!writing_reasons_alone) Outputone("Runtime Error: "_text);
    for (Any part : *parts) Outputone(part);
    return {};
}

static Any raise_error(Rest parts) {
    format_error_message(parts.vector);
    vorn_error();
}

void system_message(Text* message) { Outputone(message); }

bool try_quietly(Proc<void()>* attempt, Text** reason) {
    auto* unread = make<StringBuffer>(min_string_buffer_size);
    Any thrown;
    const bool completed = with_value(the_current_context()->error_output, unread->output, [&] {
        return with_value(this_thread.in_error_handler, true, [&] {
            return with_value(error_reporting.debugger_on, false, [&] {
                return with_value(writing_reasons_alone, true,
                                  [&] { return run_protected(*attempt, thrown); });
            });
        });
    });
    if (!completed && thrown != Any(unknown_exception)) throw_value(thrown);
    if (!completed && reason) *reason = unread->text();
    return completed;
}

void declare_error_reporting() {
    define<raise_error>("error", BA_PUBLIC);
    define<format_error_message>("format-error-message");
    define<call_error_handler>("call-error-handler");
    define<cast_error>("cast-error");
    define<system_message>("system-message");
}

}  // namespace vorn
