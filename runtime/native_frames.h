// The chain of frame pointers that C++ and generated code both keep.
//
// A frame is known by its frame pointer. There lies the caller's frame pointer, above it the return address
// and the arguments; generated code saves three registers below it, and its locals follow downward.
#pragma once

#include "runtime/any.h"

namespace vorn {

struct Area;

// Code in a system library may have used the frame register for something else.
bool can_be_frame(Word frame);
Word get_next_sp(Word frame);  // the caller's frame, or 0
Word get_next_pc(Word frame);
// Whether the code is the executable's own, rather than generated.
bool is_executable_code(Word pc);
Any get_argument(int index, Type* type, Word frame);
Any get_local(int index, Type* type, Word frame);

struct NativeFrame {
    Word pc;
    Word frame;  // 0 past the outermost one
};

// The nearest caller that a trace shows. The library's inner C++ functions mean nothing to a program, so
// their frames are passed over.
NativeFrame visible_caller(Word frame);

// The system area, once there is one: what a debugger makes must outlast a scratch area.
Area* area_for_reports();

// Lists the visible frames from the given one outward through the installed frame printer, then calls the
// report handler.
void report_stack(Word pc, Word frame);

// Reports the stack from its caller on. When the language calls it that is its entry, which a trace shows
// under its name.
void breakpoint();

// For the language alone: opens the stack inspector on the procedure that calls it.
void instrumented_breakpoint();

}  // namespace vorn
