#include "runtime/native_frames.h"

#include "runtime/debug_info.h"
#include "runtime/errors.h"
#include "runtime/hooks.h"
#include "runtime/thread.h"
#include "runtime/type.h"

// The bounds of the executable's code, from the linker.
extern "C" const char __executable_start, etext;

namespace vorn {

// In words from the frame pointer.
constexpr int saved_frame = 0;
constexpr int return_address = 1;
constexpr int first_argument = 2;
constexpr int first_local = -4;

[[gnu::no_sanitize_address]] static Word frame_word(Word frame, int index) {
    return from_word<const Word*>(frame)[index];
}

bool can_be_frame(Word frame) {
    return frame % word_bytes == 0 && frame >= this_thread.stack_limit && frame < this_thread.stack_base;
}

Word get_next_sp(Word frame) {
    if (!can_be_frame(frame)) return 0;
    const Word caller = frame_word(frame, saved_frame);
    return caller > frame ? caller : 0;
}

Word get_next_pc(Word frame) { return frame_word(frame, return_address); }

// The value word of an `any` follows its type word in the direction in which the slots are numbered.
static Any read_slot(Word frame, int index, int direction, Type* type) {
    const Word first = frame_word(frame, index);
    if (is_any(type)) return {from_word<Type*>(first), frame_word(frame, index + direction)};
    return cast_to_any(first, type);
}

Any get_argument(int index, Type* type, Word frame) {
    return read_slot(frame, first_argument + index, 1, type);
}
Any get_local(int index, Type* type, Word frame) { return read_slot(frame, first_local - index, -1, type); }

bool is_executable_code(Word pc) { return pc >= to_word(&__executable_start) && pc < to_word(&etext); }

static bool is_inner_function(Word pc) { return is_executable_code(pc) && !library_debug_info(pc); }

NativeFrame visible_caller(Word frame) {
    for (Word caller; can_be_frame(caller = get_next_sp(frame)); frame = caller) {
        // Inside the call: what follows one that never returns can be the start of another function.
        const Word pc = get_next_pc(frame) - 1;
        if (!is_inner_function(pc)) return {pc, caller};
    }
    return {};
}

static void walk_native_frames(NativeFrame at) {
    for (int index = 0; can_be_frame(at.frame) && (*error_reporting.print_frame)(index, at.pc, at.frame);
         ++index)
        at = visible_caller(at.frame);
}

Area* area_for_reports() {
    return this_thread.system_area ? this_thread.system_area : this_thread.current_area;
}

void report_stack(Word pc, Word frame) {
    // An error in the frame printer would otherwise start another walk, and so on without end.
    static constinit thread_local bool is_walking;
    if (is_walking) return;

    NativeFrame innermost = is_inner_function(pc) ? visible_caller(frame) : NativeFrame{};
    if (!innermost.frame) innermost = {pc, frame};
    in_area(area_for_reports(), [&] {
        with_value(is_walking, true, [&] { walk_native_frames(innermost); });
        (*error_reporting.report)(innermost.pc, innermost.frame);
    });
}

[[gnu::noinline]] void breakpoint() {
    const Word frame = to_word(__builtin_frame_address(0));
    report_stack(get_next_pc(frame), get_next_sp(frame));
}

[[gnu::noinline]] void instrumented_breakpoint() {
    const NativeFrame entry = visible_caller(to_word(__builtin_frame_address(0)));
    const NativeFrame caller = visible_caller(entry.frame);
    hooks.crawl_stack_frame(caller.pc, caller.frame);
}

}  // namespace vorn
