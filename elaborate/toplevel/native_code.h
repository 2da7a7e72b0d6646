#pragma once

#include "runtime/binding.h"

namespace vorn {

// Whether the definitions in a file become machine code or are interpreted. "-i" and "-n" set it.
inline Global<int> NativeCodeSupported;

}  // namespace vorn
