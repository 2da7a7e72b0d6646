#include "runtime/catch_frame.h"

#include "runtime/runtime.h"

extern "C" [[gnu::weak]] void __asan_handle_no_return();

namespace vorn {

// The C library's buffer is 39 words, and saves a signal mask that no throw changes.
extern "C" [[noreturn]] void vorn_longjmp(const JumpBuffer* buffer);
asm(R"(
    .pushsection .text
    .globl vorn_setjmp
    .type vorn_setjmp, @function
vorn_setjmp:
    mov 4(%esp), %eax
    mov %ebx, 0(%eax)
    mov %esi, 4(%eax)
    mov %edi, 8(%eax)
    mov %ebp, 12(%eax)
    lea 4(%esp), %ecx
    mov %ecx, 16(%eax)
    mov (%esp), %ecx
    mov %ecx, 20(%eax)
    xor %eax, %eax
    ret
    .size vorn_setjmp, . - vorn_setjmp

    .type vorn_longjmp, @function
vorn_longjmp:
    emms                    # generated code may have left operands on the x87 stack
    mov 4(%esp), %ecx
    mov 0(%ecx), %ebx
    mov 4(%ecx), %esi
    mov 8(%ecx), %edi
    mov 12(%ecx), %ebp
    mov 16(%ecx), %esp
    mov $1, %eax
    jmp *20(%ecx)
    .size vorn_longjmp, . - vorn_longjmp
    .popsection
)");

JumpBuffer* catch_frame_push(CatchFrame* frame) {
    // An overflow must not come to a frame whose buffer is not yet filled, or that has no room to pop itself.
    probe_stack<512>();
    frame->prev = this_thread.catch_frames;
    frame->active = true;
    frame->interpreter_frames = this_thread.interpreter_frames;
    this_thread.catch_frames = frame;
    return &frame->jump;
}

void catch_frame_pop(CatchFrame* frame, int rethrow) {
    this_thread.catch_frames = frame->prev;
    if (rethrow) throw_value(frame->thrown);
}

void throw_value(Any value) {
    CatchFrame* frame = this_thread.catch_frames;
    if (!frame) error("Throw not caught");
    frame->thrown = value;
    this_thread.interpreter_frames = frame->interpreter_frames;
    if (__asan_handle_no_return) __asan_handle_no_return();
    vorn_longjmp(&frame->jump);
}

bool run_protected(void (*run)(const void* body), const void* body, Any& thrown) {
    CatchFrame frame;
    const bool completed = vorn_setjmp(catch_frame_push(&frame)) == 0;
    if (completed)
        run(body);
    else
        thrown = frame.thrown;
    catch_frame_pop(&frame, false);
    return completed;
}

}  // namespace vorn
