// Allocation areas. Every object lives in one; an area is freed as a whole, or collected piecemeal.
//
// An area bumps a pointer through one chunk at a time, and gives an object too large for a chunk a block of
// its own. Chunks are zeroed when they are handed out, so new objects need no clearing. While the process has
// a single language thread the bump takes no lock.
#pragma once

#include "runtime/chunk.h"
#include "runtime/thread.h"

namespace vorn {

struct BigObject;
struct Segment;

// A pointer to something that is not an object. The language sees a `word`.
template <class T>
struct Raw {
    T* target;

    Raw& operator=(T* other) {
        target = other;
        return *this;
    }
    operator T*() const { return target; }
    T* operator->() const { return target; }
};

template <class T>
struct Describe<Raw<T>> : Describe<Word> {};

struct Area : Object {
    Raw<Lock> lock;  // guards the bump pointer and the current chunk
    Area* next;      // in its context's list
    Raw<Segment> segment;
    Raw<Chunk> chunk_freelist;
    Word marked_chunks;  // these two are spare: marks are read from the blocks themselves
    Word marked_big_objects;
    Word pointer;
    Word limit;
    Raw<Chunk> current_chunk;  // heads the chunks in use, newest first
    Word heap_low;             // the range that held the area's objects at the last collection
    Word heap_high;
    Word gc_pagemap;
    Raw<BigObject> big_objects;
    int max_size;  // beyond which a collectable area is collected
    int current_size;
    int gc_trigger_size;
    int is_gcable;
};

constexpr int max_object_bytes = 16 << 20;
// The most characters that a text holds: its header and its length take the first two words.
constexpr int longest_text = max_object_bytes - 2 * word_bytes;

extern Area* permanent_area;

void start_allocator();
Area* AllocArea();
void FreeArea(Area* area);
int area_contains_pointer(Area* area, Word address);

// Gives all that `from` holds to `into`, where it lives and dies with the objects of `into`, and leaves
// `from` empty. Nothing moves: chunks, big objects, code and the segments around the chunks change hands. A
// collected `into` is collected now if that puts it over its limit.
void merge_area(Area* into, Area* from);

// Whether a word of the object, its header included, points into the area. The answer is yes for a reference
// that is not to the start of an object of some area.
bool refers_into(Area* area, const Object* object);
inline int area_chunk_size() { return chunk_capacity; }

inline bool fits_current_chunk(const Area* area, int bytes) {
    return static_cast<Word>(bytes) + word_bytes <= area->limit - area->pointer;
}

inline void* place_in_current_chunk(Area* area, Word header, int bytes) {
    const Word start = area->pointer;
    area->pointer = start + word_bytes + ((bytes + word_bytes - 1) & -word_bytes);
    Chunk::around(start)->starts.set(Chunk::index_of(start));
    *from_word<Word*>(start) = header;
    return from_word<void*>(start + word_bytes);
}

void* alloc_object_with_locks(Area* area, Word header, int bytes);

// Zero-filled data behind the given header. A null area means the current one.
inline void* alloc_object(Area* area, Word header, int bytes) {
    if (!area) area = this_thread.current_area;
    if (is_only_thread() && fits_current_chunk(area, bytes)) [[likely]]
        return place_in_current_chunk(area, header, bytes);
    return alloc_object_with_locks(area, header, bytes);
}

// Registers `area-chunk-size` and `area-contains-pointer`.
void declare_areas();

}  // namespace vorn
