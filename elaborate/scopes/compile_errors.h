// The errors of the compiler and the interpreter. Each takes the parts of its message as `error` does.
#pragma once

#include <initializer_list>

#include "runtime/array.h"

namespace vorn {

struct FeState;
struct Node;

// The front end of the file that this thread is elaborating, or null. An error whose source has no position
// of its own, as when a scope or a class refuses a member, is the fault of the form that this front end is
// compiling, and is placed there. The state lives on the stack of the load for as long as it is named here.
inline thread_local FeState* file_front_end = nullptr;

[[noreturn]] void call_syntax_error(Text* file, int line, Text* prefix, Vector* parts);

[[noreturn]] void raise_parse_error(Any source, std::initializer_list<Any> parts);
[[noreturn]] void raise_parse_error_at(Text* file, int line, std::initializer_list<Any> parts);
[[noreturn]] void raise_compiler_error(std::initializer_list<Any> parts);
[[noreturn]] void raise_runtime_error(Node* node, std::initializer_list<Any> parts);

// The source gives the file and line: a form, a front-end state, a node, or nullptr for the form being
// compiled.
template <class... Parts>
[[noreturn, gnu::cold, gnu::noinline]] void parse_error(Any source, const Parts&... parts) {
    raise_parse_error(source, {Any(parts)...});
}

template <class... Parts>
[[noreturn, gnu::cold, gnu::noinline]] void parse_error_source_line(Text* file, int line,
                                                                    const Parts&... parts) {
    raise_parse_error_at(file, line, {Any(parts)...});
}

// For the compiler's own inconsistencies.
template <class... Parts>
[[noreturn, gnu::cold, gnu::noinline]] void compiler_error(const Parts&... parts) {
    raise_compiler_error({Any(parts)...});
}

template <class... Parts>
[[noreturn, gnu::cold, gnu::noinline]] void runtime_error(Node* node, const Parts&... parts) {
    raise_runtime_error(node, {Any(parts)...});
}

}  // namespace vorn
