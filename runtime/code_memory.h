// Executable memory. Code has pages of its own, and lives until its area is freed.
#pragma once

#include "runtime/word.h"

namespace vorn {

struct Area;

std::uint8_t* allocate_code(Area* area, int bytes);

}  // namespace vorn
