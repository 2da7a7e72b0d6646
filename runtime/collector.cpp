#include "runtime/collector.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "runtime/code_memory.h"
#include "runtime/context.h"
#include "runtime/declare.h"
#include "runtime/errors.h"
#include "runtime/heap.h"
#include "runtime/hooks.h"
#include "runtime/marker.h"

namespace vorn {

// One collection at a time. It is held while the hooks run, which may allocate anywhere, so it comes before
// all other locks.
static constinit Lock collector_lock;
static constinit thread_local bool is_collecting;
static bool is_under_stress;
static const char* collection_count_file;
static int collections_made;  // counted under the allocator's lock

// Sweeping

static bool has_live_object(const Chunk* chunk) {
    Word any_marks = 0;
    for (Word group : chunk->marks.bits) any_marks |= group;
    return any_marks;
}

// A stale word can point at a dead object later on. It must not find references to what has been freed.
static void erase_dead_objects(Chunk* chunk, Word filled_to) {
    for (int group = 0; group < Chunk::Bitmap::groups; ++group) {
        for (Word dead = chunk->starts.bits[group] & ~chunk->marks.bits[group]; dead; dead &= dead - 1) {
            const Word header = chunk->address_of(group * word_bits + std::countr_zero(dead));
            erase_object(header, std::min(chunk->object_after(header), filled_to));
        }
        chunk->marks.bits[group] = 0;
    }
}

static void sweep_chunks(Area* area) {
    erase_dead_objects(area->current_chunk, area->pointer);
    for (Chunk** link = &area->current_chunk->next; Chunk* chunk = *link;) {
        if (has_live_object(chunk)) {
            erase_dead_objects(chunk, chunk->end());
            link = &chunk->next;
        } else {
            *link = chunk->next;
            release_chunk(chunk);
        }
    }
}

static void sweep_big_objects(Area* area) {
    for (BigObject** link = &area->big_objects.target; BigObject* object = *link;) {
        if (object->marked) {
            object->marked = false;
            link = &object->next;
        } else {
            *link = object->next;
            release_big_object(object);
        }
    }
}

// Collecting

struct Outcome {
    Marking marking;
    std::int64_t size;  // of what is left, with the request that is waiting
    bool has_expanded;
    bool has_room;
};

void set_max_size(Area* area, std::int64_t bytes) {
    area->max_size = static_cast<int>(std::min<std::int64_t>(bytes, std::numeric_limits<int>::max()));
}

static int percent_of_limit(const Area* area, std::int64_t size) {
    return area->max_size > 0 ? static_cast<int>(size * 100 / area->max_size) : 100;
}

// A single request can be many times the limit.
static void expand_to_hold(Area* area, std::int64_t size) {
    std::int64_t limit = std::int64_t{area->max_size} * 2;
    while (limit > 0 && limit < size) limit *= 2;
    set_max_size(area, limit);
}

// Whether there is room is decided under the locks, for afterwards other threads may use it up at once.
static Outcome reclaim(Area* area, int request, bool may_expand) {
    probe_stack();
    const Holding holding_area(*area->lock);
    const Holding holding_allocator(allocator_lock);
    const Marking marking = mark_live_objects(area);
    sweep_chunks(area);
    release_emptied_segments(area);
    sweep_big_objects(area);
    sweep_code(area);
    take_host_reserve();
    ++collections_made;

    const std::int64_t size = std::int64_t{area->current_size} + request;
    const bool expands = may_expand && percent_of_limit(area, size) >= 50;
    if (expands) expand_to_hold(area, size);
    return {marking, size, expands, !gc_needed(area, request)};
}

template <class... Values>
static void say(const char* format, Values... values) {
    hooks.flush_console();
    std::printf(format, values...);
    std::fflush(stdout);
}

static void raise_if_corrupt(const Marking& marking) {
    if (!marking.bad_object) return;
    std::fprintf(stderr, "Bad object at addr = 0x%x header = 0x%x\n", marking.bad_object, marking.bad_header);
    error(""_text);
}

void silence_collections(Area* area) { AreaRecord::of(area)->is_silent = true; }

static void report_outcome(const Area* area, const Outcome& outcome) {
    if (outcome.has_expanded) say("Expanding heap to %d bytes\n", area->max_size);
    say("%d%% free\nFinished GC\n%d objects marked\n", 100 - percent_of_limit(area, outcome.size),
        outcome.marking.objects_marked);
}

static bool collect_and_report(Area* area, int request) {
    const bool reports = !AreaRecord::of(area)->is_silent;
    if (reports) say("%s\n", "Starting GC");
    hooks.do_pre_gc_agenda();
    const Outcome outcome = reclaim(area, request, true);
    raise_if_corrupt(outcome.marking);
    if (reports) report_outcome(area, outcome);
    return outcome.has_room;
}

// The hooks may allocate, and even call `gc`; meanwhile areas simply grow.
template <class Collect>
static bool as_collector(const Collect& collect) {
    return is_collecting ||
           with_lock(collector_lock, [&] { return with_value(is_collecting, true, collect); });
}

// At first at every block; then ever more rarely, so that a test which churns through megabytes still ends.
static bool is_stress_collection_due(const Area* area) {
    const Holding holding(allocator_lock);
    AreaRecord* record = AreaRecord::of(area);
    if (++record->blocks_taken < record->next_stress_collection) return false;
    record->next_stress_collection = record->blocks_taken + record->blocks_taken / 64;
    return true;
}

bool make_room(Area* area, int bytes) {
    if (is_under_stress && is_stress_collection_due(area)) raise_if_corrupt(reclaim(area, 0, false).marking);
    if (!gc_needed(area, bytes)) return true;
    // Asking again, since another thread may have collected while this one waited.
    return as_collector([&] { return !gc_needed(area, bytes) || collect_and_report(area, bytes); });
}

bool may_grow(Area* area, int bytes) { return is_collecting || !gc_needed(area, bytes); }

void collect_garbage(Area* area) {
    as_collector([&] { return collect_and_report(area, 0); });
}

void gc() {
    const Context* context = the_current_context();
    if (this_thread.current_area->is_gcable)
        collect_garbage(this_thread.current_area);
    else if (context && context->default_area && context->default_area->is_gcable)
        collect_garbage(context->default_area);
}

void write_collection_count() {
    if (!collection_count_file) return;
    if (std::FILE* file = std::fopen(collection_count_file, "w")) {
        std::fprintf(file, "%d\n", collections_made);
        std::fclose(file);
    }
}

void declare_collector() {
    is_under_stress = std::getenv("VORN_GC_STRESS") != nullptr;
    collection_count_file = std::getenv("VORN_GC_COUNT");
    install_gc_procs();
    define<gc>("gc");
}

}  // namespace vorn
