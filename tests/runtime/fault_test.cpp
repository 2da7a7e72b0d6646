#include <atomic>

#include "runtime/native_frames.h"
#include "tests/runtime/heap_test.h"
#include "tests/support/collected_test.h"
#include "tests/support/errors.h"

namespace vorn {
namespace {

using Faults = CollectedTest;
using Threads = CollectedTest;

int* volatile nowhere = nullptr;
void (*volatile no_code)() = nullptr;
volatile int zero = 0;
volatile bool always = true;

[[gnu::no_sanitize_undefined]] void write_through_null() { *nowhere = 1; }
[[gnu::no_sanitize_undefined]] void call_null() { no_code(); }
[[gnu::no_sanitize_undefined]] void divide_by_zero() { zero = 7 / zero; }

void recurse() {
    if (always) recurse();
    zero = 0;
}

// The overflow may strike inside the allocator, which must not be left locked.
void recurse_allocating() {
    List* pair = cons(1, nullptr);
    if (always) recurse_allocating();
    zero = pair->first.is_void();
}

// The catch frame nearest to an overflow has next to no stack left.
void recurse_catching() {
    if (always) try_finally(&recurse_catching, [] {});
}

bool raises(void (*body)()) {
    return try_catch(
        [&] {
            body();
            return false;
        },
        [](Any thrown) { return is_error(thrown); });
}

[[gnu::no_sanitize_address]] bool raises_with_stack_left(Word bytes, void (*body)()) {
    const Word room = to_word(__builtin_frame_address(0)) - this_thread.stack_limit;
    *static_cast<volatile char*>(__builtin_alloca(room - bytes)) = 0;
    return raises(body);
}

TEST_F(Faults, AreCaughtAgainAndAgainOnAnyThread) {
    std::atomic<int> caught = 0;
    const auto provoke = [&] {
        for (int round = 0; round < 3; ++round)
            for (auto* fault : {write_through_null, call_null, divide_by_zero, recurse, recurse_allocating,
                                recurse_catching})
                caught += raises(fault);
    };
    standard_output_of([&] {
        const TestThread other(provoke);
        const TestThread collector([] {
            for (int round = 0; round < 20; ++round) gc();
        });
        provoke();
    });
    EXPECT_EQ(caught, 2 * 3 * 6);
}

TEST_F(Faults, AnOverflowMayStrikeAnywhereInSettingUpACatchFrame) {
    for (int shift = 0; shift < 512; shift += 16) {
        EXPECT_TRUE(raises_with_stack_left((64 << 10) + shift, recurse_catching));
    }
}

TEST_F(Faults, AreReportedWhileTheirFramesStand) {
    std::string events;
    ErrorReporting reporting = error_reporting;
    reporting.debugger_on = true;
    reporting.print_frame = closure([&](int index, int, int) {
        events += "frame " + std::to_string(index) + ", ";
        return 0;
    });
    reporting.report = closure([&](int, int frame) {
        events += Word(frame) > to_word(__builtin_frame_address(0)) ? "report" : "report on another stack";
    });
    the_current_context()->error_handler = closure([&] {
        events += "handler, ";
        return Any();
    });

    const auto story_of = [&](void (*fault)()) {
        events.clear();
        const std::string message = error_of(fault);
        return message + events;
    };
    EXPECT_EQ(story_of(write_through_null), "Dereferenced void pointerhandler, ");
    with_value(error_reporting, reporting, [&] {
        EXPECT_EQ(story_of(write_through_null), "Dereferenced void pointerhandler, frame 0, report");
        EXPECT_EQ(story_of(divide_by_zero), "Division by zerohandler, frame 0, report");
        EXPECT_EQ(story_of(recurse), "Stack overflow");

        // The fault in the frame printer is what unwinds.
        error_reporting.print_frame = closure([](int, int, int) { return *nowhere; });
        EXPECT_EQ(story_of(divide_by_zero), "Dereferenced void pointerhandler, handler, ");
    });
}

TEST(FaultsDeathTest, EndTheProcessWhenNothingCatchesThem) {
    for (auto* fault : {write_through_null, divide_by_zero, recurse})
        EXPECT_EXIT(fault(), testing::ExitedWithCode(1), "");
}

TEST(NativeFrames, SlotsAreReadAroundTheFramePointer) {
    Word stack[16]{};
    Word* slots = stack + 9;
    const Word frame = to_word(slots);
    slots[3] = slots[-7] = to_word(type_of<int>());
    slots[4] = 5;
    slots[-8] = 6;
    EXPECT_EQ(get_argument(1, type_of<Any>(), frame), Any(5));
    EXPECT_EQ(get_argument(2, type_of<int>(), frame), Any(5));
    EXPECT_EQ(get_local(3, type_of<Any>(), frame), Any(6));

    slots[0] = frame + 16;
    EXPECT_EQ(get_next_sp(frame), frame + 16);
    slots[0] = frame;
    for (Word broken : {frame, frame + 2, Word{16}, this_thread.stack_base})
        EXPECT_EQ(get_next_sp(broken), 0U);
}

TEST_F(Threads, ShareTheirCreatorsAreasButNotItsCatchFrames) {
    Area* scratch = AllocArea();
    Context* context = the_current_context();
    in_area(scratch, [&] {
        TestThread([&] {
            EXPECT_EQ(this_thread.catch_frames, nullptr);
            EXPECT_EQ(this_thread.current_area, scratch);
            EXPECT_EQ(this_thread.system_area, context->default_area);
            EXPECT_EQ(the_current_context(), context);
        });
    });
    FreeArea(scratch);
}

}  // namespace
}  // namespace vorn
