// How areas lie in memory: what the allocator and the collector share, and nobody else needs.
//
// Chunks are carved from segments, and segments and big objects from malloc's blocks. A table with an entry
// for each page of the address space leads from any word to the chunk or big object that it points into.
//
// The locks are taken in this order: the collector's, an area's, the allocator's, the list of threads'. The
// console's (kernel/console_ports.h) is held only to write, and its holder takes another lock only to report
// a write that failed; so the collector itself never waits for it.
#pragma once

#include "runtime/area.h"

namespace vorn {

struct CodeBlock;

struct Segment {
    static constexpr int chunk_count = 16;

    std::uint8_t pages[chunk_count][page_bytes];
    Segment* next;
    int chunks_used;
    void* block;       // from malloc
    bool came_merged;  // from another area, so given back to the host once none of its chunks is in use
};

struct BigObject : HeapBlock<BigObject> {
    int size;  // of the whole block
    void* block;
    int page_count;
    int marked;

    // Room to align this record to a page, and the record.
    static constexpr int overhead = page_bytes - 1 + 6 * word_bytes;

    Word begin() const { return to_word(this + 1); }  // the object's header
    Word end() const { return begin() + size - overhead; }
};

// An area, with what the language does not see of it.
struct AreaRecord {
    Word header;
    Area area;
    Lock lock;
    AreaRecord* next_live;
    bool is_live;
    CodeBlock* code;
    int blocks_taken;  // chunks and big objects, counted under stress only
    int next_stress_collection;
    bool is_silent;  // its collections are not reported
    bool
        gives_back_emptied;  // since the host refused it memory: every segment with no chunk in use goes back

    static AreaRecord* of(const Area* area) { return displaced<AreaRecord>(area, -word_bytes); }
};

// A page's entry in the table: a chunk, part of a big object, or part of a block of code. A page that holds
// none of them has no entry.
class PageEntry {
public:
    PageEntry() = default;
    PageEntry(Chunk* chunk) : bits(to_word(chunk)) {}
    PageEntry(BigObject* object) : bits(to_word(object) | big) {}
    PageEntry(CodeBlock* block) : bits(to_word(block) | code) {}

    // Each record begins as a chunk does, on a page of its own.
    Area* area() const { return bits ? Chunk::around(bits)->area : nullptr; }
    bool holds_objects() const { return bits && !is_code(); }
    bool is_big_object() const { return bits & big; }
    bool is_code() const { return bits & code; }
    Chunk* chunk() const { return from_word<Chunk*>(bits); }
    BigObject* big_object() const { return from_word<BigObject*>(bits - big); }
    CodeBlock* code_block() const { return from_word<CodeBlock*>(bits - code); }

private:
    static constexpr Word big = 1;
    static constexpr Word code = 2;
    Word bits = 0;
};

extern PageEntry* page_table;
inline PageEntry& page_entry(Word address) { return page_table[address / page_bytes]; }

// Guards the page table, the list of live areas, and every area's lists of blocks.
extern Lock allocator_lock;
extern AreaRecord* live_areas;

// Whether the area has to be collected before it grows by a chunk (chunk_capacity) or a big object's size.
bool gc_needed(Area* area, int bytes);

// For the sweep, which has unlinked the block.
void release_chunk(Chunk* chunk);
void release_big_object(BigObject* object);
// After the sweep: a segment that came merged, or any once the host has refused the area memory, and that
// holds no chunk in use any more.
void release_emptied_segments(Area* area);

// Zero-fills a dead object in a chunk that stays.
void erase_object(Word header, Word end);

// Zero-filled pages straight from the kernel; unlike malloc, usable while other threads are stopped. Null if
// the host refuses them.
void* map_pages(Word bytes, bool executable = false);

// Under the allocator's lock, after a collection: holds back again the address space that a refused request
// gave to the host, if the host can spare it.
void take_host_reserve();
// Under the allocator's lock: gives the reserve to the host. False if it was not held.
bool give_up_host_reserve();

// Ends the process, where no error can unwind: at start, or in the middle of a collection.
[[noreturn]] void host_out_of_memory();
// The error of a request that the host refused, raised once no lock is held and the allocator's lists are
// whole again, so that only what made the request ends.
[[noreturn]] void refuse_for_lack_of_memory();

}  // namespace vorn
