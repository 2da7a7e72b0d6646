// The errors of the compiler and the interpreter. Each takes the parts of its message as `error` does.
#pragma once

#include <initializer_list>

#include "runtime/array.h"
#include "runtime/catch_frame.h"
#include "runtime/thread.h"

namespace vorn {

struct FeState;
struct Node;

// The front-end state of the source that this thread is elaborating (a file, a page, what is typed at the
// prompt), or null while no source is. An error whose source has no position of its own, as when a scope or
// a class refuses a member, is the fault of the form that this state is compiling, and is placed there. The
// state lives on the stack of whoever elaborates for as long as it is named here.
inline thread_local FeState* elaborating_front_end = nullptr;

// Runs the body with the state as the front end that such errors are placed by.
template <class Body>
auto placing_errors_by(FeState* state, const Body& body) {
    return with_value(elaborating_front_end, state, body);
}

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

// A refusal that is the fault of the form being elaborated, when a source is, and placed there as a syntax
// error; a program that does the same as it runs meets it as an error of the library.
template <class... Parts>
[[noreturn, gnu::cold, gnu::noinline]] void refuse_in_source(const Parts&... parts) {
    if (elaborating_front_end) raise_parse_error(nullptr, {Any(parts)...});
    fail(parts...);
}

// Whether compiling a form nested further could overflow the stack in the compiler. The compilers refuse the
// form where it stands instead.
inline bool is_nested_too_deeply() { return has_little_stack_left(); }

inline const char* nested_too_deeply() { return "Expression nested too deeply to compile"; }

// For the compiler's own inconsistencies.
template <class... Parts>
[[noreturn, gnu::cold, gnu::noinline]] void compiler_error(const Parts&... parts) {
    raise_compiler_error({Any(parts)...});
}

template <class... Parts>
[[noreturn, gnu::cold, gnu::noinline]] void runtime_error(Node* node, const Parts&... parts) {
    raise_runtime_error(node, {Any(parts)...});
}

// A void object or procedure where the node needs one: in compiled code, the fault of a void reference.
[[noreturn, gnu::cold, gnu::noinline]] void raise_void_reference(Node* node);

}  // namespace vorn
