#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <fstream>

#include "kernel/contexts.h"
#include "runtime/code_memory.h"
#include "runtime/thread_registry.h"
#include "tests/runtime/heap_test.h"
#include "tests/support/errors.h"

namespace vorn {
namespace {

// As "rwx" spells them, or "none" where nothing is mapped.
std::string permissions_at(const void* address) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        Word begin, end;
        char permissions[4]{};
        std::sscanf(line.c_str(), "%x-%x %3s", &begin, &end, permissions);
        if (to_word(address) >= begin && to_word(address) < end) return permissions;
    }
    return "none";
}

TEST(Areas, AnObjectIsBigOnlyIfNoChunkCouldHoldIt) {
    Area* area = AllocArea();
    alloc_object(area, 0, chunk_capacity - word_bytes);
    EXPECT_EQ(area->pointer, area->limit);
    EXPECT_EQ(area->current_size, chunk_capacity);
    EXPECT_FALSE(area->big_objects);

    const Word big = to_word(alloc_object(area, 0, chunk_capacity - word_bytes + 1));
    EXPECT_EQ(big, to_word(area->big_objects.target) + 28);
    EXPECT_TRUE(area_contains_pointer(area, big + chunk_capacity - word_bytes));
    EXPECT_FALSE(area_contains_pointer(permanent_area, big));

    const Word segment = to_word(area->segment.target);
    EXPECT_TRUE(area_contains_pointer(area, segment + 65535));
    EXPECT_FALSE(area_contains_pointer(area, segment + 65536));

    alloc_object(area, 0, max_object_bytes - word_bytes);
    EXPECT_EQ(error_of([&] { alloc_object(area, 0, max_object_bytes - word_bytes + 1); }),
              "Runtime Error: Can't allocate object of size 16777217");
    FreeArea(area);
}

TEST(Areas, ReusedMemoryComesBackClean) {
    Area* first = alloc_context_heap(1 << 20);
    FreeArea(first);
    for (int round = 0; round < 3; ++round) {
        Area* area = AllocArea();
        EXPECT_EQ(area, first);
        EXPECT_FALSE(area->is_gcable);
        for (int length = 1; length < 9000; length += 97) {
            Text* text = new_array<char>(length, area);
            ASSERT_EQ(std::ranges::count(*text, 0), length);
            std::ranges::fill(*text, 'x');
        }
        FreeArea(area);
    }
    EXPECT_EQ(error_of([&] { new_array<char>(1, first); }),
              "Runtime Error: Allocation in an area that has been freed");
}

TEST(Areas, TheLimitDoublesUntilALargeRequestFits) {
    Area* area = alloc_context_heap(100000);
    standard_output_of([&] { EXPECT_EQ(new_array<char>(1 << 20, area)->length, 1 << 20); });
    EXPECT_EQ(area->max_size, 16 * 100000);
    FreeArea(area);
}

TEST(Areas, ARefusedRequestRaisesTheLimitAndLeavesNothingLocked) {
    Area* area = alloc_context_heap(chunk_capacity);
    area->max_size = 0;  // which no doubling raises; a program can set the field so
    standard_output_of([&] {
        EXPECT_EQ(error_of([&] { new_array<char>(1 << 20, area); }), "Runtime Error: System out of memory");
    });
    EXPECT_EQ(area->max_size, 65536);
    EXPECT_EQ(area->current_size, chunk_capacity);

    TestThread([&] { new_array<char>(100000, area); });
    FreeArea(area);
}

std::atomic<bool> threads_may_end;
std::atomic<int> threads_waiting;

void wait_to_end(Object*, Word) {
    ++threads_waiting;
    while (!threads_may_end) sched_yield();
    --threads_waiting;
}

rlim_t address_space_in_use() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmSize:")) return std::stoul(line.substr(7)) << 10;
    return RLIM_INFINITY;
}

// A thread that finds no record left by one that has ended needs memory of the host for a new one, with the
// stack that its signals run on.
TEST(Areas, AThreadThatTheHostHasNoRoomForIsAnErrorOfItsStart) {
    constexpr int threads = 16;               // more than the tests before can have left records for
    while (!is_only_thread()) sched_yield();  // their threads give their records back as they end
    for (int thread = 0; thread < threads; ++thread) start_thread(wait_to_end, nullptr);
    while (threads_waiting < threads) sched_yield();

    rlimit was;
    getrlimit(RLIMIT_AS, &was);
    const rlimit none_to_spare{address_space_in_use(), was.rlim_max};
    std::string error;
    standard_output_of([&] {
        setrlimit(RLIMIT_AS, &none_to_spare);
        error = error_of([] { start_thread(wait_to_end, nullptr); });
        setrlimit(RLIMIT_AS, &was);
    });
    threads_may_end = true;
    while (threads_waiting) sched_yield();
    EXPECT_EQ(error, "Runtime Error: System out of memory");
}

Text* held_by_a_root;

TEST(Areas, WhatAMergedAreaHeldLivesAndDiesWithTheAreaThatTookItIn) {
    Area* heap = alloc_context_heap(1 << 20);
    const int size_alone = heap->current_size;
    Watched held, dropped, big, code;
    without_trace([&] {
        Area* scratch = AllocArea();
        held = Watched(held_by_a_root = make_text("held", scratch));
        dropped = Watched(make_text("dropped", scratch));
        big = Watched(new_array<char>(2 * chunk_capacity, scratch));
        code = Watched(allocate_code(scratch, 6));
        merge_area(heap, scratch);
        FreeArea(scratch);
    });
    // Every look at an object is made in a frame of its own, which leaves no reference to it behind.
    without_trace([&] { EXPECT_EQ(permissions_at(code.get<void>()), "rwx"); });
    EXPECT_TRUE(dropped.is_alive());
    EXPECT_TRUE(big.is_alive());

    without_trace([&] { in_area(heap, collect); });
    without_trace([&] { EXPECT_EQ(held.get<Text>()->view(), "held"); });
    EXPECT_FALSE(dropped.is_alive());
    EXPECT_FALSE(big.is_alive());
    EXPECT_TRUE(heap->segment->next);  // around what is held

    held_by_a_root = nullptr;
    without_trace([&] { in_area(heap, collect); });
    EXPECT_FALSE(held.is_alive());
    EXPECT_FALSE(heap->segment->next);
    EXPECT_EQ(heap->current_size, size_alone);
    FreeArea(heap);
}

TEST(CodeMemory, OnlyCodeIsExecutableAndItGoesWithItsArea) {
    Area* area = AllocArea();
    const std::uint8_t answer_42[] = {0xB8, 42, 0, 0, 0, 0xC3};
    std::uint8_t* code = nullptr;
    for (int bytes : {6, 70000, 6}) {
        code = allocate_code(area, bytes);
        std::ranges::copy(answer_42, code + bytes - sizeof answer_42);
        EXPECT_EQ(reinterpret_cast<int (*)()>(code + bytes - sizeof answer_42)(), 42);
    }
    EXPECT_EQ(permissions_at(code), "rwx");
    EXPECT_EQ(permissions_at(new_array<char>(4, area)), "rw-");
    FreeArea(area);
    EXPECT_NE(permissions_at(code), "rwx");
}

}  // namespace
}  // namespace vorn
