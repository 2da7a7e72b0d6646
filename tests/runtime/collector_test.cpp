#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "kernel/object_hash.h"
#include "kernel/symbols.h"
#include "runtime/class_layout.h"
#include "runtime/code_memory.h"
#include "runtime/hooks.h"
#include "tests/runtime/heap_test.h"
#include "tests/support/collected_test.h"
#include "tests/support/errors.h"

namespace vorn {
namespace {

using Collector = CollectedTest;

Word static_root;
Word static_words[8];

// Its neighbours keep stale words that point at the objects next to it from keeping it too.
Text* lone_text(int length = 8) {
    new_array<char>(8);
    Text* text = new_array<char>(length);
    new_array<char>(8);
    return text;
}

// Whether a new text outlives a collection when `hold` has stored the only reference to it.
bool survives(const std::function<void(Text*)>& hold, int length = 8) {
    Watched watched;
    without_trace([&] {
        Text* text = lone_text(length);
        watched = Watched(text);
        hold(text);
    });
    collect();
    static_root = 0;
    return watched.is_alive();
}

TEST_F(Collector, AWordKeepsTheObjectThatItPointsIntoOrJustPast) {
    for (int length : {8, 20000}) {
        const auto survives_by = [&](int offset) {
            return survives([&](Text* text) { static_root = to_word(text) + offset; }, length);
        };
        const int end = word_bytes + length;
        for (int offset : {0, 5, end / 2, end}) EXPECT_TRUE(survives_by(offset)) << length << " " << offset;
        for (int offset : {-word_bytes, end + 1})
            EXPECT_FALSE(survives_by(offset)) << length << " " << offset;
    }
}

TEST_F(Collector, FindsEveryKindOfRoot) {
    Area* other = AllocArea();
    EXPECT_TRUE(survives([&](Text* text) { array_of({text}, other); }));
    EXPECT_TRUE(survives([&](Text* text) { new_array<Text*>(5000, other)->at(4999) = text; }));
    EXPECT_TRUE(survives([&](Text* text) { std::memcpy(allocate_code(other, 5) + 1, &text, sizeof text); }));
    EXPECT_TRUE(survives([](Text* text) { this_thread.mv_hand_over = text; }));
    this_thread.mv_hand_over = {};

    // An object without a header is scanned, and does not hide those after it.
    EXPECT_TRUE(survives([&](Text* text) { *static_cast<Text**>(alloc_object(other, 0, 4)) = text; }));
    EXPECT_TRUE(survives([&](Text* text) { array_of({text}, other); }));

    // Numbers are not references.
    EXPECT_FALSE(survives([&](Text* text) { array_of({to_word(text)}, other); }));
    EXPECT_FALSE(survives([](Text* text) { static_root = to_word(array_of({to_word(text)})); }));
    FreeArea(other);
}

// Roots are scanned four words at a time, and a group is looked into only when one of its words may refer to
// the heap: a reference in any of the four places of a group keeps its object, in static data, in an object
// of another area and in a big one, which are scanned each in its own way.
TEST_F(Collector, AReferenceKeepsItsObjectInEachPlaceOfAGroupOfFourWords) {
    Area* other = AllocArea();
    Array<Text*>* small = new_array<Text*>(8, other);
    Array<Text*>* big = new_array<Text*>(5000, other);
    for (int place = 0; place < 8; ++place) {
        EXPECT_TRUE(survives([&](Text* text) { static_words[place] = to_word(text); })) << place;
        static_words[place] = 0;
        EXPECT_TRUE(survives([&](Text* text) { small->at(place) = text; })) << place;
        small->at(place) = nullptr;
        EXPECT_TRUE(survives([&](Text* text) { big->at(4990 + place) = text; })) << place;
        big->at(4990 + place) = nullptr;
    }
    FreeArea(other);
}

// Code of the collected area lives while a word points into it, as a closure or a return address does: in
// static data, or in an object of another area.
TEST_F(Collector, CodeLivesWhileAWordPointsIntoItAndKeepsWhatItHolds) {
    constexpr int size = 40;
    const auto still_holds = [](Word code, Text* text) {
        return page_entry(code).is_code() && std::memcmp(from_word<void*>(code + 7), &text, sizeof text) == 0;
    };
    Area* other = AllocArea();
    const std::function<void(Word)> holders[] = {
        [](Word word) { static_root = word; },
        [&](Word word) { *static_cast<Word*>(alloc_object(other, 0, 4)) = word; },
    };
    const std::optional<int> offsets[] = {0, size - 1, std::nullopt};
    for (int holder = 0; holder < 2; ++holder) {
        for (const std::optional<int> offset : offsets) {
            Word disguised_code = 0;
            Watched text;
            without_trace([&] {
                std::uint8_t* piece = allocate_code(nullptr, size);
                Text* held = lone_text();
                std::memcpy(piece + 7, &held, sizeof held);
                disguised_code = ~to_word(piece);
                text = Watched(held);
                holders[holder](offset ? to_word(piece) + *offset : 0);
            });
            collect();
            static_root = 0;
            const bool is_held = offset.has_value();
            EXPECT_EQ(still_holds(~disguised_code, text.get<Text>()), is_held)
                << holder << offset.value_or(-1);
            EXPECT_EQ(text.is_alive(), is_held) << holder << " " << offset.value_or(-1);
        }
    }
    FreeArea(other);
}

// Code that only jumps, such as a trampoline, holds numbers that in a large heap pass for references: its
// bytes keep the code that they lead to, and no object, whether it is a root or a piece of the heap's own.
TEST_F(Collector, CodeThatOnlyJumpsKeepsCodeAndNoObject) {
    Area* other = AllocArea();
    for (Area* jumps_from : {other, this_thread.current_area}) {
        Word disguised_target = 0;
        Watched text;
        without_trace([&] {
            std::uint8_t* jump = allocate_code(jumps_from, 16, CodeRefers::to_code_only);
            std::uint8_t* target = allocate_code(nullptr, 16);
            Text* spelled = lone_text();
            std::memcpy(jump + 1, &spelled, sizeof spelled);
            std::memcpy(jump + 7, &target, sizeof target);
            disguised_target = ~to_word(target);
            text = Watched(spelled);
            static_root = jumps_from == other ? 0 : to_word(jump);
        });
        collect();
        static_root = 0;
        EXPECT_TRUE(page_entry(~disguised_target).is_code()) << (jumps_from == other);
        EXPECT_FALSE(text.is_alive()) << (jumps_from == other);
    }
    FreeArea(other);
}

// Fills the stack below the caller with the reference, as the frames of calls that have returned leave
// theirs.
[[gnu::noinline]] void leave_below(const Watched& object) {
    constexpr int words = 8 << 10;
    auto* frame = static_cast<volatile Word*>(__builtin_alloca(words * word_bytes));
    for (int word = 0; word < words; ++word) frame[word] = to_word(object.get<Text>());
}

// The frames of the collection are made over those words, and what they do not write they keep.
TEST_F(Collector, ClearingTheDeadStackForgetsWhatReturnedCallsLeftThere) {
    for (bool clears : {false, true}) {
        Watched text;
        without_trace([&] { text = Watched(lone_text()); });
        leave_below(text);
        if (clears) clear_dead_stack();
        collect();
        EXPECT_EQ(text.is_alive(), !clears) << clears;
    }
}

// Nothing of the collector's own keeps a piece, not even the first of the heap's code, at its lowest address.
TEST_F(Collector, TheFirstPieceOfAHeapsCodeGoesLikeAnyOther) {
    Word disguised_code = 0;
    Watched text;
    without_trace([&] {
        ASSERT_FALSE(AreaRecord::of(this_thread.current_area)->code);
        std::uint8_t* piece = allocate_code(nullptr, 40);
        Text* held = lone_text();
        std::memcpy(piece + 7, &held, sizeof held);
        disguised_code = ~to_word(piece);
        text = Watched(held);
    });
    collect();
    EXPECT_FALSE(page_entry(~disguised_code).is_code());
    EXPECT_FALSE(text.is_alive());
}

TEST_F(Collector, TheRoomOfFreedCodeIsTakenAgain) {
    Word kept[2];
    Word disguised_freed = 0;
    without_trace([&] {
        kept[0] = to_word(allocate_code(nullptr, 100));
        disguised_freed = ~to_word(allocate_code(nullptr, 200));
        kept[1] = to_word(allocate_code(nullptr, 100));
    });
    collect();
    const Word freed = ~disguised_freed;
    EXPECT_EQ(to_word(allocate_code(nullptr, 120)), freed);
    EXPECT_EQ(to_word(allocate_code(nullptr, 80)), freed + 128);
    EXPECT_GT(to_word(allocate_code(nullptr, 16)), kept[1]);
}

// Pieces of many sizes, some of them spanning words of the bitmaps or a block of their own; a kept piece is
// never freed or overlapped, and room that is taken again is zero.
Word kept_code[64];

TEST_F(Collector, KeptCodeStaysWhileTheRoomAroundItIsTakenAgain) {
    struct Piece {
        Word address;
        int bytes;
        std::uint8_t fill;  // which no address has
    };
    std::vector<Piece> kept;  // unseen by the collector
    std::uint32_t seed = 1;
    const auto random = [&](std::uint32_t below) {
        seed = seed * 1103515245 + 12345;
        return (seed >> 8) % below;
    };
    const auto overlaps_kept = [&](Word address, int bytes) {
        return std::ranges::any_of(kept, [&](const Piece& piece) {
            return address < piece.address + piece.bytes && piece.address < address + bytes;
        });
    };
    for (int round = 0; round < 30; ++round) {
        without_trace([&] {
            for (int i = 0; i < 150; ++i) {
                constexpr int sizes[] = {1, 16, 17, 512, 513, 4096, 70000};
                const int bytes = random(3) ? 1 + random(700) : sizes[random(std::size(sizes))];
                std::uint8_t* code = allocate_code(nullptr, bytes);
                ASSERT_FALSE(overlaps_kept(to_word(code), bytes)) << round;
                ASSERT_EQ(std::count(code, code + bytes, 0), bytes) << round;
                const auto fill = static_cast<std::uint8_t>(1 + random(7));
                std::memset(code, fill, bytes);
                Word& slot = kept_code[random(std::size(kept_code))];
                if (slot || random(2)) continue;
                slot = to_word(code);
                kept.push_back({slot, bytes, fill});
            }
            for (Word& slot : kept_code) {
                if (!slot || random(4)) continue;
                std::erase_if(kept, [&](const Piece& piece) { return piece.address == slot; });
                slot = 0;
            }
        });
        collect();
        for (const Piece& piece : kept) {
            const auto* bytes = from_word<const std::uint8_t*>(piece.address);
            ASSERT_EQ(std::count(bytes, bytes + piece.bytes, piece.fill), piece.bytes) << round;
        }
    }
    std::ranges::fill(kept_code, 0);
}

TEST_F(Collector, AnInstanceKeepsWhatItsMethodTableHolds) {
    const auto instance_of = [](Type* type) {
        MethodTable* table =
            make_method_table(this_thread.current_area, type, 0, MethodTable::prefix_size + 1);
        return static_cast<Object*>(alloc_object(nullptr, to_word(table), 5));
    };
    EXPECT_TRUE(survives([&](Text* text) {
        Object* instance = instance_of(allocate<Type>());
        method_table(instance)->entry(MethodTable::init_slot)->env = reinterpret_cast<Object*>(text);
        static_root = to_word(instance);
    }));
    EXPECT_TRUE(survives([&](Text* text) {
        Type* type = allocate<Type>();
        type->package = reinterpret_cast<Package*>(text);
        static_root = to_word(instance_of(type));
    }));
}

TEST_F(Collector, ARevivedDeadObjectRefersToNothing) {
    Watched pair;
    List* neighbour = nullptr;
    without_trace([&] {
        neighbour = cons(0, nullptr);
        lone_text();
        pair = Watched(cons(new_array<char>(20000), nullptr));
        lone_text();
    });
    collect();
    ASSERT_FALSE(pair.is_alive());
    static_root = to_word(pair.get<List>());
    collect();
    static_root = 0;
    EXPECT_EQ(neighbour->first, Any(0));
}

TEST_F(Collector, InternedNamesAndObjectNumbersAreWeak) {
    // Anagrams share a bucket: the one that is kept has dead ones before and behind it.
    SymbolBuckets* table = the_interned_symbols();
    const auto add = [&](std::string_view name) {
        lone_text();
        Symbol* symbol = to_symbol(name);
        lone_text();
        return symbol;
    };
    const auto find = [&](std::string_view name) { return find_symbol(table, name, hash_of(name)); };

    without_trace([&] { add("yzx!"); });
    Symbol* kept = add("xyz!");
    const int kept_number = object_hash(kept);
    int last_number = 0;
    without_trace([&] {
        add("zxy!");
        add("zyx!");
        last_number = object_hash(lone_text());
    });
    collect();
    EXPECT_EQ(find("xyz!"), kept);
    for (const char* name : {"yzx!", "zxy!", "zyx!"}) EXPECT_EQ(find(name), nullptr) << name;
    EXPECT_EQ(kept->next, nullptr);
    EXPECT_EQ(object_hash(kept), kept_number);
    EXPECT_EQ(the_current_context()->object_hash_table->at(2 * last_number + 1), 0U);
}

TEST_F(Collector, ChurningStaysWithinTheLimit) {
    List* kept = count_down_from(1000);
    Milestone is_built, has_churned;
    const TestThread holder([&] {
        List* only_here = count_down_from(1000);
        is_built.reach();
        has_churned.wait();
        EXPECT_TRUE(counts_down_from(only_here, 1000));
    });
    is_built.wait();

    standard_output_of([] {
        for (int round = 0; round < 4000; ++round) {
            count_down_from(100);
            for (int i = 0; i < 10; ++i) new_array<char>(1500);
            new_array<char>(9000);
        }
    });
    has_churned.reach();
    EXPECT_TRUE(counts_down_from(kept, 1000));
    EXPECT_EQ(this_thread.current_area->max_size, 1 << 20);
}

TEST_F(Collector, TheHeapGrowsAroundAMillionPairs) {
    List* list = nullptr;
    const std::string report = standard_output_of([&] { list = count_down_from(1000000); });
    EXPECT_TRUE(report.starts_with("Starting GC\nExpanding heap to 2097152 bytes\n")) << report;
    EXPECT_NE(collect().find("% free\nFinished GC\n1000"), std::string::npos);
    EXPECT_TRUE(counts_down_from(list, 1000000));
}

TEST_F(Collector, HooksMayAllocateAndRaise) {
    const auto greedy_hook = [] {
        count_down_from(100000);
        gc();
    };
    const std::string report = with_value(hooks.do_pre_gc_agenda, greedy_hook, collect);
    EXPECT_EQ(report.rfind("Starting GC"), 0U);

    standard_output_of([] {
        with_value(
            hooks.do_pre_gc_agenda, [] { error("no"); },
            [] { EXPECT_EQ(error_of(&gc), "Runtime Error: no"); });
    });
    TestThread([] { EXPECT_NE(collect(), ""); });
    EXPECT_NE(collect(), "");
}

TEST_F(Collector, ACorruptHeaderIsReportedAfterACompleteCollection) {
    Text* text = lone_text();
    const Word header = std::exchange(header_of(text), 0x1235);
    testing::internal::CaptureStderr();
    standard_output_of([] { EXPECT_EQ(error_of(&gc), "Runtime Error: "); });
    EXPECT_TRUE(testing::internal::GetCapturedStderr().ends_with(" header = 0x1235\n"));
    header_of(text) = header;
    collect();
}

TEST_F(Collector, FourThreadsLoseNothingUnderForcedCollections) {
    std::atomic<int> intact = 0;
    const auto work = [&] {
        for (int round = 0; round < 40; ++round) {
            List* list = count_down_from(2000);
            Array<List*>* big = new_array<List*>(2000);
            big->at(1999) = count_down_from(50);
            Area* scratch = AllocArea();
            Array<List*>* elsewhere = array_of({count_down_from(50)}, scratch);
            if (round % 4 == 0) gc();
            if (round % 8 == 0) TestThread([] { count_down_from(500); });
            intact += counts_down_from(list, 2000) && counts_down_from(big->at(1999), 50) &&
                      counts_down_from(elsewhere->at(0), 50);
            FreeArea(scratch);
        }
    };
    standard_output_of([&] { const TestThread a(work), b(work), c(work), d(work); });
    EXPECT_EQ(intact, 160);
}

}  // namespace
}  // namespace vorn
