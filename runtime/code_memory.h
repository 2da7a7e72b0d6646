// Executable memory. Code has pages of its own, and lives until its area is freed.
//
// No data page is executable, which also keeps stores fast under the emulator: one to a page that holds
// running code throws away that code's translation. Objects whose addresses stand in the code are kept by it.
#pragma once

#include "runtime/word.h"

namespace vorn {

struct Area;

// Zero-filled and aligned to 16 bytes. A null area means the current one.
std::uint8_t* allocate_code(Area* area, int bytes);

// For the allocator and the collector, which hold the allocator's lock.
void release_code(Area* area);
void visit_code(const Area* area, void (*visit)(Word begin, Word end));

}  // namespace vorn
