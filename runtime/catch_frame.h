// Non-local exits. Every throw and every error is a jump to the innermost catch frame of the thread.
//
// The jump runs no destructors, and almost any call can raise. So no object that needs destroying may live
// across such a call; clean-up goes through try_catch and try_finally.
#pragma once

#include "runtime/any.h"

namespace vorn {

// The callee-saved registers, the stack pointer and where to resume.
struct JumpBuffer {
    Word ebx, esi, edi, ebp, esp, eip;
};

// Lies on the catcher's stack. Generated code builds these too.
struct CatchFrame {
    CatchFrame* prev;
    Any thrown;
    int active;  // cleared by the catcher when it takes a throw over
    JumpBuffer jump;
    Object* interpreter_frames;  // the thread's, as they were on entry; a throw puts them back
};

// Overflows now unless the stack has that much left. Code calls this before a stretch that an error must not
// interrupt, one that holds a lock for example.
template <int bytes = 16 << 10>
[[gnu::always_inline]] inline void probe_stack() {
    asm volatile("testl %%eax, %c0(%%esp)" : : "i"(-bytes) : "cc", "memory");
}

// Answers 0, and 1 when a throw arrives.
extern "C" [[gnu::returns_twice]] int vorn_setjmp(JumpBuffer* buffer);

JumpBuffer* catch_frame_push(CatchFrame* frame);
void catch_frame_pop(CatchFrame* frame, int rethrow);
[[noreturn]] void throw_value(Any value);

// Answers false, and what was thrown, if the body did not come to its end.
bool run_protected(void (*run)(const void* body), const void* body, Any& thrown);

template <class Body>
bool run_protected(const Body& body, Any& thrown) {
    return run_protected([](const void* erased) { (*static_cast<const Body*>(erased))(); }, &body, thrown);
}

// The handler takes the thrown value, and can pass it on with throw_value. It answers what the body would.
template <class Body, class Handler>
auto try_catch(const Body& body, const Handler& handler) -> decltype(body()) {
    Any thrown;
    if constexpr (std::is_void_v<decltype(body())>) {
        if (run_protected(body, thrown)) return;
    } else {
        decltype(body()) result{};
        if (run_protected([&] { result = body(); }, thrown)) return result;
    }
    return handler(thrown);
}

template <class Body, class CleanUp>
auto try_finally(const Body& body, const CleanUp& clean_up) -> decltype(body()) {
    if constexpr (std::is_void_v<decltype(body())>) {
        Any thrown;
        const bool completed = run_protected(body, thrown);
        clean_up();
        if (!completed) throw_value(thrown);
    } else {
        decltype(body()) result{};
        try_finally([&] { result = body(); }, clean_up);
        return result;
    }
}

// Gives a variable another value for as long as the body runs.
template <class T, class Body>
auto with_value(T& variable, std::type_identity_t<T> value, const Body& body) {
    const T previous = variable;
    variable = value;
    return try_finally(body, [&] { variable = previous; });
}

}  // namespace vorn
