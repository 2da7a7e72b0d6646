// The garbage collector: conservative mark and sweep of one area at a time, with nothing ever moved.
//
// A word keeps the object that it points into or just past, so references to a further base and C++ iterators
// count. The roots are every language thread's stack, registers and state, the executable's static data,
// generated code, and all objects of all other areas. Memory comes back in whole chunks and big objects.
//
// With VORN_GC_STRESS in the environment a collectable area is also collected, in silence and without the
// program's hooks, each time it takes a chunk. That finds a missing root where the debug build poisons what
// died. VORN_GC_COUNT names a file in which the process leaves, as it ends, how many collections it made: the
// proof that a run under stress collected at all, which nothing a program prints can imitate.
#pragma once

#include "runtime/word.h"

namespace vorn {

struct Area;

// Collects the current area if it is collectable, else the context's default area if that is.
void gc();

void collect_garbage(Area* area);

// The frames of later calls are made over those of calls that have returned, and until a slot is written it
// holds what the earlier call left there: which the collector takes for live. Clearing the stack below the
// caller, before a collection that should free what such a call made, keeps those words from holding it.
void clear_dead_stack();

// Gives the host the address space held back for reporting a failure, for what must still be made after
// memory ran out when the collection that followed could not free what the failed work made: a word in a
// register or a frame of its callers, which the collector takes for a reference, may keep it until they have
// returned. The next collection that finds room holds the space back again.
void lend_host_reserve();

// For the allocator: collects if the area may not grow by that much as it is. Answers whether it may now.
bool make_room(Area* area, int bytes);
// Whether it may now without collecting. While the calling thread collects, an area simply grows.
bool may_grow(Area* area, int bytes);
void set_max_size(Area* area, std::int64_t bytes);

// A command-line program's standard output is its own, so the collections of its heap are not reported there.
void silence_collections(Area* area);

// For the end of the process.
void write_collection_count();

// Registers `gc`, and gives types and symbols their tracing procedures.
void declare_collector();

}  // namespace vorn
