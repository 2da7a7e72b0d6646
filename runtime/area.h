// Allocation areas. Every object lives in one; an area is freed as a whole, or collected piecemeal.
#pragma once

#include "runtime/object.h"

namespace vorn {

struct Area : Object {
    Word lock;
    Area* next;
    Word segment;
    Word chunk_freelist;
    Word marked_chunks;
    Word marked_big_objects;
    Word pointer;
    Word limit;
    Word current_chunk;
    Word heap_low;
    Word heap_high;
    Word gc_pagemap;
    Word big_objects;
    int max_size;
    int current_size;
    int gc_trigger_size;
    int is_gcable;
};

constexpr int max_object_bytes = 16 << 20;

extern Area* permanent_area;

void start_allocator();
Area* AllocArea();
void FreeArea(Area* area);
int area_contains_pointer(Area* area, Word address);

// Zero-filled data behind the given header. A null area means the current one.
void* alloc_object(Area* area, Word header, int bytes);

}  // namespace vorn
