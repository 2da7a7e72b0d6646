#include "kernel/error_reporting.h"

#include "kernel/printer.h"
#include "runtime/runtime.h"

namespace vorn {

Any format_error_message(Vector* parts) {
    Outputone("Runtime Error: "_text);
    for (Any part : *parts) Outputone(part);
    return {};
}

static Any raise_error(Rest parts) {
    format_error_message(parts.vector);
    vorn_error();
}

void system_message(Text* message) { Outputone(message); }

void declare_error_reporting() {
    define<raise_error>("error", BA_PUBLIC);
    define<format_error_message>("format-error-message");
    define<call_error_handler>("call-error-handler");
    define<cast_error>("cast-error");
    define<system_message>("system-message");
}

}  // namespace vorn
