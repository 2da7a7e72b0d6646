#include "runtime/area.h"

#include <malloc.h>
#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/code_memory.h"
#include "runtime/collector.h"
#include "runtime/declare.h"
#include "runtime/errors.h"
#include "runtime/heap.h"

namespace vorn {

Area* permanent_area;
PageEntry* page_table;
constinit Lock allocator_lock;
AreaRecord* live_areas;

static Area* free_areas;

void host_out_of_memory() {
    std::fputs("Malloc failed: host system out of memory\n", stderr);
    HExit(-1);
}

// Address space held back for the host: given up as the heap's request is refused, so that the error can be
// reported and the windows painted while the garbage that the request leaves behind waits for the next
// collection, after which it is taken again. It is never touched, and so costs no memory.
static void* host_reserve;
constexpr Word host_reserve_bytes = 8 << 20;

void take_host_reserve() {
    if (host_reserve) return;
    void* pages =
        mmap(nullptr, host_reserve_bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    host_reserve = pages == MAP_FAILED ? nullptr : pages;
}

bool give_up_host_reserve() {
    if (!host_reserve) return false;
    munmap(host_reserve, host_reserve_bytes);
    host_reserve = nullptr;
    return true;
}

void lend_host_reserve() {
    const Holding holding(allocator_lock);
    give_up_host_reserve();
}

// The error needs memory of its own. Should making it be refused in turn, what is thrown is the one made at
// start, as an overflow of the stack throws one; and so it is when nothing would catch the error, which then
// ends the process.
void refuse_for_lack_of_memory() {
    static constinit thread_local bool is_refusing;
    if (is_refusing || !this_thread.catch_frames) unwind_after_error(out_of_memory_exception());
    with_value(is_refusing, true, [] { error("System out of memory"_text); });
    __builtin_unreachable();
}

static void* or_out_of_memory(void* block) {
    if (!block) host_out_of_memory();
    return block;
}

template <class T>
static T* first_page_in(void* block) {
    return from_word<T*>((to_word(block) + page_bytes - 1) & -page_bytes);
}

// The pattern is for generated code, which the sanitizer does not watch.
static void poison([[maybe_unused]] void* memory, [[maybe_unused]] Word bytes) {
#ifdef VORN_DEBUG
    ASAN_UNPOISON_MEMORY_REGION(memory, bytes);
    std::memset(memory, 0xDB, bytes);
    ASAN_POISON_MEMORY_REGION(memory, bytes);
#endif
}

// The compiler would make this a string instruction, which the emulator runs a word at a time.
static void clear_page(void* page) {
    using Block [[gnu::vector_size(16)]] = Word;
    Block zero{};
    asm("" : "+x"(zero));
    auto* blocks = static_cast<Block*>(page);
#pragma GCC unroll 32
    for (Word i = 0; i < page_bytes / sizeof(Block); ++i) blocks[i] = zero;
}

void erase_object(Word header, Word end) {
    ASAN_UNPOISON_MEMORY_REGION(from_word<void*>(header), end - header);
    for (Word address = header; address < end; address += word_bytes) *from_word<volatile Word*>(address) = 0;
    // The header stays readable for those who list a chunk's objects.
    ASAN_POISON_MEMORY_REGION(from_word<void*>(header + word_bytes), end - header - word_bytes);
}

// Chunks

static bool has_spare_chunk(const Area* area) {
    return area->chunk_freelist || (area->segment && area->segment->chunks_used < Segment::chunk_count);
}

static bool add_segment(Area* area) {
    void* block = std::malloc(sizeof(Segment) + page_bytes - 1);
    if (!block) return false;
    auto* segment = first_page_in<Segment>(block);
    segment->next = area->segment;
    segment->chunks_used = 0;
    segment->block = block;
    segment->came_merged = false;
    area->segment = segment;
    return true;
}

static void* take_spare_chunk(Area* area) {
    Chunk* chunk = area->chunk_freelist;
    if (!chunk) return area->segment->pages[area->segment->chunks_used++];
    area->chunk_freelist = chunk->next;
    return chunk;
}

// Answers false, and leaves the area as it was, if the host has no memory for it.
static bool start_new_chunk(Area* area) {
    const Holding holding(allocator_lock);
    if (!has_spare_chunk(area) && !add_segment(area)) return false;
    auto* chunk = static_cast<Chunk*>(take_spare_chunk(area));
    ASAN_UNPOISON_MEMORY_REGION(chunk, page_bytes);
    clear_page(chunk);
    chunk->next = area->current_chunk;
    chunk->area = area;
    page_entry(to_word(chunk)) = chunk;

    area->current_chunk = chunk;
    area->pointer = chunk->begin();
    area->limit = chunk->end();
    area->current_size += chunk_capacity;
    return true;
}

void release_chunk(Chunk* chunk) {
    Area* area = chunk->area;
    page_entry(to_word(chunk)) = {};
    poison(chunk + 1, chunk_capacity);
    chunk->next = area->chunk_freelist;
    area->chunk_freelist = chunk;
    area->current_size -= chunk_capacity;
}

// Big objects

static void set_page_entries(BigObject* object, PageEntry entry) {
    for (int page = 0; page < object->page_count; ++page)
        page_entry(to_word(object) + page * page_bytes) = entry;
}

static void* place_big_object(Area* area, Word header, int size, void* block) {
    auto* object = first_page_in<BigObject>(block);
    const Holding holding(allocator_lock);
    *object = {{area->big_objects, area}, size, block, size / static_cast<int>(page_bytes), false};
    *from_word<Word*>(object->begin()) = header;
    set_page_entries(object, object);
    area->big_objects = object;
    area->current_size += size;

    // A collection may follow the unlocking, and a pointer to the record would not keep the object.
    void* reference = from_word<void*>(object->begin() + word_bytes);
    asm volatile("" : "+r"(reference));
    return reference;
}

void release_big_object(BigObject* object) {
    object->area->current_size -= object->size;
    set_page_entries(object, {});
    poison(object + 1, object->end() - object->begin());
    std::free(object->block);
}

// Allocation

bool gc_needed(Area* area, int bytes) {
    const Holding holding(allocator_lock);
    if (!area->is_gcable || (bytes == chunk_capacity && has_spare_chunk(area))) return false;
    return std::int64_t{area->current_size} + bytes > area->max_size;
}

// The report needs memory too, so the thread must not go on using the area.
[[noreturn]] static void refuse_freed_area(const Area* area) {
    if (this_thread.current_area == area) this_thread.current_area = permanent_area;
    if (this_thread.system_area == area) this_thread.system_area = permanent_area;
    error("Allocation in an area that has been freed");
}

// Called with no lock held, for it can run the program's hooks and raise.
static void prepare_to_grow(Area* area, int bytes) {
    constexpr int reprieve = 65536;

    if (!AreaRecord::of(area)->is_live) refuse_freed_area(area);
    if (!area->is_gcable || make_room(area, bytes)) return;
    set_max_size(area, std::int64_t{area->max_size} + reprieve);
    error("System out of memory"_text);
}

// The host has refused memory, and the locks are released. A collection may give the area back chunks of its
// own, so the request is tried once more after one; a second refusal is the request's error.
static void after_refusal(Area* area, bool& has_collected) {
    if (area->is_gcable && !has_collected) {
        has_collected = true;
        {
            const Holding holding(allocator_lock);
            AreaRecord::of(area)->gives_back_emptied = true;
        }
        collect_garbage(area);
        return;
    }
    {
        // What the refused request leaves behind is garbage once the error has unwound, and until then the
        // host has the reserve. The area does not grow again before it has collected.
        const Holding holding(allocator_lock);
        give_up_host_reserve();
        if (area->is_gcable) set_max_size(area, area->current_size);
    }
    refuse_for_lack_of_memory();
}

enum class Growth { started, over_limit, refused };

// Under the area's lock. The room that make_room found may have gone to another thread in the meantime, and a
// segment added regardless would never be given back: memory would creep up while threads allocate together.
static Growth start_new_chunk_if_room(Area* area) {
    const Holding holding(allocator_lock);
    if (!may_grow(area, chunk_capacity)) return Growth::over_limit;
    return start_new_chunk(area) ? Growth::started : Growth::refused;
}

static void* alloc_small_object(Area* area, Word header, int bytes) {
    for (bool has_collected = false;;) {
        if (!is_only_thread()) {
            const Holding holding(*area->lock);
            if (fits_current_chunk(area, bytes)) return place_in_current_chunk(area, header, bytes);
        }
        prepare_to_grow(area, chunk_capacity);
        Growth growth = Growth::over_limit;
        {
            const Holding holding(*area->lock);
            if (fits_current_chunk(area, bytes) ||
                (growth = start_new_chunk_if_room(area)) == Growth::started)
                return place_in_current_chunk(area, header, bytes);
        }
        if (growth == Growth::refused) after_refusal(area, has_collected);
    }
}

void* alloc_object_with_locks(Area* area, Word header, int bytes) {
    probe_stack();
    if (bytes < 0 || bytes > max_object_bytes - word_bytes)
        error("Can't allocate object of size ", bytes + word_bytes);
    if (bytes + word_bytes <= chunk_capacity) return alloc_small_object(area, header, bytes);

    const int size = word_bytes + ((bytes + word_bytes - 1) & -word_bytes) + BigObject::overhead;
    for (bool has_collected = false;;) {
        prepare_to_grow(area, size);
        if (void* block = std::calloc(1, size)) return place_big_object(area, header, size, block);
        after_refusal(area, has_collected);
    }
}

// Areas

// Under the allocator's lock.
static AreaRecord* take_area_record() {
    if (!free_areas) {
        void* memory = std::malloc(sizeof(AreaRecord));
        return memory ? new (memory) AreaRecord{} : nullptr;
    }
    AreaRecord* record = AreaRecord::of(free_areas);
    free_areas = free_areas->next;
    return record;
}

// Under the allocator's lock. A new area comes with its first chunk, or not at all.
static Area* take_area() {
    AreaRecord* record = take_area_record();
    if (!record) return nullptr;
    Area* area = &record->area;
    *area = {};
    area->lock = &record->lock;
    if (!start_new_chunk(area)) {
        area->next = free_areas;
        free_areas = area;
        return nullptr;
    }
    const Type* area_class = type_of<Area*>();
    if (area_class && area_class->master) record->header = header_of(area_class->prototype());
    record->is_live = true;
    record->blocks_taken = record->next_stress_collection = 0;
    record->is_silent = record->gives_back_emptied = false;
    record->next_live = live_areas;
    live_areas = record;
    return area;
}

Area* AllocArea() {
    probe_stack();
    Area* area;
    {
        const Holding holding(allocator_lock);
        area = take_area();
    }
    if (!area) refuse_for_lack_of_memory();
    return area;
}

static void release_segment(Segment* segment) {
    for (const auto& page : segment->pages) page_entry(to_word(&page)) = {};
    poison(segment->pages, segment->chunks_used * page_bytes);
    std::free(segment->block);
}

// Merging

template <class Block>
static Block* last_of(Block* first) {
    while (first->next) first = first->next;
    return first;
}

// Chunks that a segment has not handed out, and that no area will once it has been merged. They count against
// the limit all the same, so that a heap which is given many a small area is collected as soon as it would be
// if it had made their memory itself.
static int unused_bytes(const Segment* segment) {
    return (Segment::chunk_count - segment->chunks_used) * chunk_capacity;
}

// Under the allocator's lock. The chunks go behind the one that `into` is filling, and the segments behind
// the one that it takes its chunks from.
static void give_memory(Area* into, Area* from) {
    for (Chunk* chunk = from->current_chunk; chunk; chunk = chunk->next) chunk->area = into;
    last_of(from->current_chunk.target)->next = into->current_chunk->next;
    into->current_chunk->next = from->current_chunk;

    if (from->chunk_freelist) {
        last_of(from->chunk_freelist.target)->next = into->chunk_freelist;
        into->chunk_freelist = from->chunk_freelist;
    }
    for (BigObject* object = from->big_objects; object; object = object->next) object->area = into;
    if (from->big_objects) {
        last_of(from->big_objects.target)->next = into->big_objects;
        into->big_objects = from->big_objects;
    }
    for (Segment* segment = from->segment; segment; segment = segment->next) {
        if (!segment->came_merged) into->current_size += unused_bytes(segment);
        segment->came_merged = true;
    }
    last_of(from->segment.target)->next = into->segment->next;
    into->segment->next = from->segment;
    move_code(from, into);
    into->current_size += from->current_size;

    from->segment = nullptr;
    from->chunk_freelist = nullptr;
    from->current_chunk = nullptr;
    from->big_objects = nullptr;
    from->pointer = from->limit = 0;
    from->current_size = 0;
}

void merge_area(Area* into, Area* from) {
    probe_stack();
    if (!AreaRecord::of(from)->is_live || !AreaRecord::of(into)->is_live || from == into || !from->segment)
        return;
    {
        const Holding holding_area(*into->lock);
        const Holding holding(allocator_lock);
        give_memory(into, from);
    }
    if (into->is_gcable) make_room(into, 0);
}

// A chunk on the free list has no owner; here, none marks one whose segment is about to go.
void release_emptied_segments(Area* area) {
    const bool gives_back_any = AreaRecord::of(area)->gives_back_emptied;
    const auto is_emptied = [=](const Segment* segment) {
        if (!segment->came_merged && !gives_back_any) return false;
        for (int chunk = 0; chunk < segment->chunks_used; ++chunk)
            if (page_entry(to_word(segment->pages[chunk])).holds_objects()) return false;
        return true;
    };
    bool has_emptied = false;
    for (Segment* segment = area->segment->next; segment; segment = segment->next) {
        if (!is_emptied(segment)) continue;
        for (int chunk = 0; chunk < segment->chunks_used; ++chunk)
            reinterpret_cast<Chunk*>(segment->pages[chunk])->area = nullptr;
        has_emptied = true;
    }
    if (!has_emptied) return;

    for (Chunk** link = &area->chunk_freelist.target; Chunk* chunk = *link;)
        if (chunk->area)
            link = &chunk->next;
        else
            *link = chunk->next;
    for (Segment** link = &area->segment->next; Segment* segment = *link;) {
        if (is_emptied(segment)) {
            *link = segment->next;
            if (segment->came_merged) area->current_size -= unused_bytes(segment);
            release_segment(segment);
        } else {
            link = &segment->next;
        }
    }
}

template <class Block>
static void release_all(Raw<Block>& list, void (*release)(Block*)) {
    while (Block* block = list) {
        list = block->next;
        release(block);
    }
}

void FreeArea(Area* area) {
    probe_stack();
    AreaRecord* record = AreaRecord::of(area);
    if (!record->is_live) return;
    const Holding holding(allocator_lock);
    AreaRecord** link = &live_areas;
    while (*link != record) link = &(*link)->next_live;
    *link = record->next_live;
    record->is_live = false;

    release_all(area->segment, release_segment);
    release_all(area->big_objects, release_big_object);
    release_code(area);
    *area = {};
    area->lock = &record->lock;
    area->next = free_areas;
    free_areas = area;
}

// Under the allocator's lock.
static bool lies_in(const Area* area, Word address) {
    if (const Area* owner = page_entry(address).area()) return owner == area;
    for (const Segment* segment = area->segment; segment; segment = segment->next)
        if (address - to_word(segment) < sizeof segment->pages) return true;
    return false;
}

int area_contains_pointer(Area* area, Word address) {
    // Reading the area before locking, so that a null one faults with no lock held.
    if (!AreaRecord::of(area)->is_live) return false;
    const Holding holding(allocator_lock);
    return lies_in(area, address);
}

// The header of the object and the end of its room, or nothing if the reference is not to an object's start.
static std::pair<Word, Word> extent_of(const Object* object) {
    const Word header = to_word(object) - word_bytes;
    const PageEntry entry = page_entry(header);
    if (!entry.holds_objects()) return {};
    if (entry.is_big_object()) {
        const BigObject* big = entry.big_object();
        return big->begin() == header ? std::pair{header, big->end()} : std::pair<Word, Word>{};
    }
    const Chunk* chunk = entry.chunk();
    if (!chunk->starts.test(Chunk::index_of(header))) return {};
    const Word end = chunk->object_after(header);
    const Area* owner = chunk->area;
    return {header, owner->current_chunk == chunk ? std::min(end, owner->pointer) : end};
}

bool refers_into(Area* area, const Object* object) {
    if (!AreaRecord::of(area)->is_live) return false;
    const Holding holding(allocator_lock);
    const auto [header, end] = extent_of(object);
    if (!header) return true;
    for (Word address = header; address < end; address += word_bytes)
        if (lies_in(area, *from_word<const Word*>(address))) return true;
    return false;
}

void start_allocator() {
    // Scratch areas come and go all the time; each should not cost a pair of system calls.
    mallopt(M_TOP_PAD, 1 << 20);
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 8 << 20);

    constexpr Word pages_in_address_space = 1 << 20;
    page_table =
        static_cast<PageEntry*>(or_out_of_memory(map_pages(pages_in_address_space * sizeof(PageEntry))));
    const Holding holding(allocator_lock);
    permanent_area = static_cast<Area*>(or_out_of_memory(take_area()));
    take_host_reserve();
}

void* map_pages(Word bytes, bool executable) {
    const int protection = PROT_READ | PROT_WRITE | (executable ? PROT_EXEC : 0);
    void* pages = mmap(nullptr, bytes, protection, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return pages == MAP_FAILED ? nullptr : pages;
}

void declare_areas() {
    Class<"Area", Area>()
        .field("lock", &Area::lock)
        .field("next", &Area::next)
        .field("segment", &Area::segment)
        .field("chunk-freelist", &Area::chunk_freelist)
        .field("marked-chunks", &Area::marked_chunks)
        .field("marked-big-objects", &Area::marked_big_objects)
        .field("pointer", &Area::pointer)
        .field("limit", &Area::limit)
        .field("current-chunk", &Area::current_chunk)
        .field("heap-low", &Area::heap_low)
        .field("heap-high", &Area::heap_high)
        .field("gc-pagemap", &Area::gc_pagemap)
        .field("big-objects", &Area::big_objects)
        .field("max-size", &Area::max_size)
        .field("current-size", &Area::current_size)
        .field("gc-trigger-size", &Area::gc_trigger_size)
        .field("is-gcable?", &Area::is_gcable);
    header_of(permanent_area) = header_of(type_of<Area*>()->prototype());
    define<area_chunk_size>("area-chunk-size");
    define<area_contains_pointer>("area-contains-pointer");
}

}  // namespace vorn
