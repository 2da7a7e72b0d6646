// Executable memory. Code has pages of its own, in blocks that belong to an area, and is collected with it:
// a piece of code lives while a word points into it, and the objects whose addresses stand in it live as
// long.
//
// No data page is executable, which also keeps stores fast under the emulator: one to a page that holds
// running code throws away that code's translation.
#pragma once

#include <optional>

#include "runtime/word.h"

namespace vorn {

struct Area;
struct CodeBlock;

// What the bytes of a piece of code may hold addresses of. The collector reads every four bytes of code that
// may refer to objects as a reference, and in a heap that fills much of the address space many of those would
// keep objects alive by chance; code that jumps to other code, and holds nothing else, is read for that
// alone.
enum class CodeRefers { to_objects, to_code_only };

// Zero-filled and aligned to 16 bytes. A null area means the current one.
std::uint8_t* allocate_code(Area* area, int bytes, CodeRefers refers = CodeRefers::to_objects);

// The rest is for the allocator and the collector, which hold the allocator's lock.

struct CodeRange {
    Word begin, end;
    CodeRefers refers = CodeRefers::to_objects;
};

// The piece of code that holds the address, if it was not marked before; it is marked now.
std::optional<CodeRange> mark_code_piece(CodeBlock* block, Word address);

// Frees the pieces that were not marked, and gives back the blocks that hold none.
void sweep_code(Area* area);
void release_code(Area* area);
void move_code(Area* from, Area* into);

// Each block up to the end of its last piece, free room included.
void visit_code(const Area* area, void (*visit)(CodeRange code));
// From the lowest to just past the highest address that a piece of the area can have.
CodeRange code_span(const Area* area);

}  // namespace vorn
