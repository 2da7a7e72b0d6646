#include "tests/support/errors.h"

#include "kernel/format.h"
#include "kernel/name_space.h"
#include "runtime/hooks.h"

namespace vorn {

static thread_local std::string* message = nullptr;

static void record(Any part) {
    if (auto* type = part.try_as<Type*>(); type && type->name) part = type->name;
    if (part.is<File*>()) part = format_text("~a", part);
    if (auto* symbol = part.try_as<Symbol*>()) part = symbol->pname;
    if (auto* text = part.try_as<Text*>())
        *message += text->view();
    else if (part.is<int>())
        *message += std::to_string(part.as<int>());
    else
        *message += part.is<char>() ? part.as<char>() : '?';
}

std::string error_of(void (*run)(const void*), const void* body) {
    std::string recorded;
    message = &recorded;
    Any thrown;
    const bool completed =
        with_value(hooks.output_one, record, [&] { return run_protected(run, body, thrown); });
    return completed ? "no error" : recorded;
}

}  // namespace vorn
