// The chain of frame pointers that C++ and generated code both keep.
#pragma once

#include "runtime/any.h"

namespace vorn {

Word get_next_sp(Word frame);  // the caller's frame, or 0
Word get_next_pc(Word frame);
Any get_argument(int index, Type* type, Word frame);
Any get_local(int index, Type* type, Word frame);

// Shows the caller's stack through the installed error handlers.
void breakpoint();

}  // namespace vorn
