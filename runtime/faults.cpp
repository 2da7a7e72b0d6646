#include "runtime/faults.h"

#include <ucontext.h>
#include <unistd.h>

#include "runtime/errors.h"
#include "runtime/hooks.h"
#include "runtime/native_frames.h"
#include "runtime/signal_return.h"
#include "runtime/thread_registry.h"

namespace vorn {

// A fault this close to the end of the stack counts as an overflow: it is one, or its report would be.
// It must be more than probe_stack() looks ahead.
constexpr Word overflow_margin = 32 << 10;

// The message is a permanent text. What a debugger makes must outlast a scratch area.
[[noreturn]] static void break_on_error(Word pc, Word frame, Text* message) {
    raise_error_at(pc, frame, message, area_for_reports());
}

Text* void_reference_message() { return "Dereferenced void pointer"_text; }

[[noreturn]] static void report_fault(Word pc, Word frame, int signal) {
    asm volatile("fninit");  // generated code may have been in the middle of a calculation
    break_on_error(pc, frame, signal == SIGFPE ? "Division by zero"_text : void_reference_message());
}

void division_by_zero() {
    const Word frame = to_word(__builtin_frame_address(0));
    report_fault(get_next_pc(frame), get_next_sp(frame), SIGFPE);
}

// On the signal stack, where nothing is made and no program code runs.
[[noreturn]] static void report_overflow(Word pc, Word frame) {
    const bool shown = error_reporting.debugger_on && this_thread.catch_frames;
    hooks.place_error(pc, frame);
    if (shown) hooks.output_one("Stack overflow\n"_text);
    unwind_after_error(stack_overflow_exception());
}

// Has the handler return into report_fault, with the stack as a call from the faulting instruction would
// leave it.
[[gnu::no_sanitize_address]] static void call_report_on_return(greg_t* registers, int signal) {
    struct Call {
        greg_t return_address, pc, frame, signal;
    };
    const Word arguments = (registers[REG_ESP] - sizeof(Call)) & -16;
    auto* call = from_word<Call*>(arguments - word_bytes);
    *call = {registers[REG_EIP], registers[REG_EIP], registers[REG_EBP], signal};
    registers[REG_ESP] = to_word(call);
    registers[REG_EIP] = to_word(&report_fault);
}

// The emulator enters a handler with a stack that is not aligned as C++ code expects.
[[gnu::force_align_arg_pointer]] static void on_fault(int signal, siginfo_t* information, void* context) {
    const ThreadRecord* thread = current_thread_record();
    const bool was_sent = information->si_code <= 0;
    if (was_sent || !thread || has_stopped_other_threads()) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }

    greg_t* registers = static_cast<ucontext_t*>(context)->uc_mcontext.gregs;
    const Word sp = registers[REG_ESP];
    if (thread->is_on_signal_stack(sp)) {
        // The report of an overflow has itself failed.
        if (this_thread.catch_frames) unwind_after_error(stack_overflow_exception());
        _exit(1);
    }
    if (sp < this_thread.stack_limit + overflow_margin)
        report_overflow(registers[REG_EIP], registers[REG_EBP]);
    call_report_on_return(registers, signal);
    prepare_signal_return(static_cast<ucontext_t*>(context));
}

// The caller's frame pointer stays as it was, so walks of the frames find their way back to the caller.
extern "C" void vorn_call_on_stack(void (*function)(), Word top);
asm(R"(
    .pushsection .text
    .type vorn_call_on_stack, @function
vorn_call_on_stack:
    .cfi_startproc
    push %ebp
    .cfi_def_cfa_offset 8
    .cfi_offset %ebp, -8
    mov %esp, %ebp
    .cfi_def_cfa_register %ebp
    mov 8(%ebp), %eax
    mov 12(%ebp), %esp
    call *%eax
    leave
    .cfi_def_cfa %esp, 4
    ret
    .cfi_endproc
    .size vorn_call_on_stack, . - vorn_call_on_stack
    .popsection
)");

void call_on_signal_stack(void (*function)()) {
    const ThreadRecord* thread = current_thread_record();
    if (!thread || thread->is_on_signal_stack(to_word(__builtin_frame_address(0)))) return function();
    vorn_call_on_stack(function, (thread->signal_stack + ThreadRecord::signal_stack_bytes) & -16);
}

void handle_signal(int number, void (*handler)(int, siginfo_t*, void*), int flags) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | flags;
    sigaction(number, &action, nullptr);
}

void catch_faults() {
    // Nothing is blocked while the handler runs, so it can be left by a jump.
    for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE}) handle_signal(signal, on_fault, SA_NODEFER);
}

}  // namespace vorn

#ifdef VORN_DEBUG
// Faults are the language's to handle; the collector must find locals on the real stack; nothing is freed at
// exit.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:use_sigaltstack=0:detect_stack_use_after_return=0:"
           "detect_leaks=0:allocator_may_return_null=1:exitcode=99";
}

extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1:exitcode=99"; }
#endif
