#include "runtime/code_memory.h"

#include <sys/mman.h>

#include <algorithm>

#include "runtime/errors.h"
#include "runtime/heap.h"

namespace vorn {

// It lies outside the pages that it describes, so that they are written only to put code there.
struct CodeBlock {
    CodeBlock* next;
    std::uint8_t* pages;
    Word size;
    Word used;
};

constexpr Word code_alignment = 16;
constexpr Word usual_block_size = 16 * page_bytes;

std::uint8_t* allocate_code(Area* area, int bytes) {
    probe_stack();
    if (bytes < 0 || bytes > max_object_bytes) error("Can't allocate object of size ", bytes);
    const Word size = (bytes + code_alignment - 1) & -code_alignment;
    CodeBlock*& newest = AreaRecord::of(area ? area : this_thread.current_area)->code;

    const Holding holding(allocator_lock);
    if (!newest || size > newest->size - newest->used) {
        const Word block_size = std::max(usual_block_size, (size + page_bytes - 1) & -page_bytes);
        newest =
            new CodeBlock{newest, static_cast<std::uint8_t*>(map_pages(block_size, true)), block_size, 0};
    }
    newest->used += size;
    return newest->pages + newest->used - size;
}

void release_code(Area* area) {
    CodeBlock*& newest = AreaRecord::of(area)->code;
    while (CodeBlock* block = newest) {
        newest = block->next;
        munmap(block->pages, block->size);
        delete block;
    }
}

void visit_code(const Area* area, void (*visit)(Word begin, Word end)) {
    for (const CodeBlock* block = AreaRecord::of(area)->code; block; block = block->next)
        visit(to_word(block->pages), to_word(block->pages) + block->used);
}

}  // namespace vorn
