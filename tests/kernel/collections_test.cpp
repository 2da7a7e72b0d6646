#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "kernel/any_ops.h"
#include "kernel/buffer.h"
#include "kernel/format.h"
#include "kernel/hash_table.h"
#include "kernel/lists.h"
#include "kernel/string_buffer.h"
#include "kernel/symbols.h"
#include "kernel/text.h"
#include "tests/support/collected_test.h"
#include "tests/support/errors.h"

namespace vorn {
namespace {

using StringBuffers = CollectedTest;
using Buffers = CollectedTest;
using Lists = CollectedTest;
using HashTables = CollectedTest;
using SymbolTables = CollectedTest;
using AnyOperators = CollectedTest;

std::string_view printed(Any value) { return format_text("~a", value)->view(); }

TEST_F(StringBuffers, GrowInPlaceAndReadBackWhatWasWritten) {
    StringBuffer* buffer = get_string_buffer();
    Text* small = buffer->buf;
    std::string expected;
    for (int i = 0; i < 300; ++i) buffer->output->WriteCh(expected.append(1, 255 - i).back());
    EXPECT_EQ(buffer->buf->length, 1024);
    EXPECT_EQ(get_string_buffer()->buf, small);

    EXPECT_EQ(buffer->ReadCh(), 255);
    EXPECT_EQ(buffer->text()->view(), expected.substr(1));
    EXPECT_EQ(buffer->hash(), hash_of(expected));
    buffer->rewind(300);
    EXPECT_EQ(buffer->ReadCh(), end_of_input);

    EXPECT_EQ(error_of([&] { ensure_string_buffer_size(buffer, INT_MAX); }),
              "Error: cannot allocate string buffer of size 2147483647");
    EXPECT_EQ(buffer->view(), expected);
}

// Past the largest pooled capacity a buffer doubles, and what it held goes back to the pool; the large array
// itself is not pooled.
TEST_F(StringBuffers, GrowPastTheLargestPooledCapacity) {
    StringBuffer* buffer = get_string_buffer_of_size(largest_string_buffer_size);
    Text* largest = buffer->buf;
    buffer->append(std::string(largest_string_buffer_size, 'a'));
    buffer->append("bc");
    EXPECT_EQ(buffer->buf->length, 2 * largest_string_buffer_size);
    EXPECT_EQ(buffer->len, largest_string_buffer_size + 2);
    EXPECT_EQ(buffer->view().substr(largest_string_buffer_size - 1), "abc");
    EXPECT_EQ(get_string_buffer_of_size(largest_string_buffer_size)->buf, largest);

    Text* taken = buffer->take_text();
    EXPECT_EQ(taken->length, largest_string_buffer_size + 2);
    EXPECT_NE(get_string_buffer_of_size(largest_string_buffer_size + 1), buffer);
}

// Fills a buffer by small steps to the largest array: past the pool each capacity is twice the last, up to
// the largest. A step that breaks the rule ends the filling, which would else take quadratic time.
template <class Fill>
void expect_doubling_to(int first_unpooled, int largest, const Fill& fill_to) {
    int last = 0;
    for (int size = 1000;; size = std::min(size + 1000, largest)) {
        const int capacity = fill_to(size);
        if (capacity != last && last >= first_unpooled / 2 && capacity != largest) {
            ASSERT_EQ(capacity, 2 * last) << "at " << size;
        }
        last = capacity;
        if (size == largest) break;
    }
    EXPECT_EQ(last, largest);
}

TEST_F(StringBuffers, GrowByDoublingUpToTheLongestTextAndNoFurther) {
    StringBuffer* buffer = get_string_buffer();
    const std::string piece(1000, 'x');
    expect_doubling_to(2 * largest_string_buffer_size, longest_text, [&](int size) {
        buffer->append(std::string_view(piece).substr(0, size - buffer->len));
        return buffer->buf->length;
    });
    EXPECT_EQ(buffer->len, longest_text);
    EXPECT_EQ(error_of([&] { buffer->append('y'); }),
              "Error: cannot allocate string buffer of size " + std::to_string(longest_text + 1));
    EXPECT_EQ(buffer->len, longest_text);
    EXPECT_EQ(buffer->buf->at(longest_text - 1), 'x');
}

TEST_F(StringBuffers, AppendNames) {
    EXPECT_EQ(append_names("cast-", "to"_sym), "cast-to"_sym);
    EXPECT_EQ(error_of([] { append_names("a", 1); }), "Error: 1 is not a symbol or text in append-names");
}

TEST_F(Buffers, BecomeTypedArraysAndGoBackCleared) {
    Buffer* buffer = get_buffer();
    for (int i = 0; i < 33; ++i) buffer->put(i + 0.5f);
    Array<int>* numbers = buffer->take<int>();
    EXPECT_EQ(numbers->length, 33);
    EXPECT_EQ(numbers->at(31) + numbers->at(32), 63);
    EXPECT_EQ(get_buffer_of_size(33), buffer);
    EXPECT_TRUE(buffer->aref(5).is_void());
    EXPECT_EQ(get_buffer_of_size(32769)->buf->length, 65536);
    EXPECT_EQ(error_of([] { get_buffer_of_size(INT_MAX); }),
              "Error: cannot allocate buffer of size 2147483647");
}

TEST_F(Buffers, GrowPastTheLargestPooledCapacity) {
    Buffer* buffer = get_buffer();
    for (int i = 0; i < 40000; ++i) buffer->put(i);
    Vector* values = buffer->take();
    ASSERT_EQ(values->length, 40000);
    EXPECT_EQ(values->at(39999).as<int>(), 39999);
    EXPECT_NE(get_buffer_of_size(40000), buffer);
}

TEST_F(Buffers, GrowByDoublingUpToTheLargestArrayAndNoFurther) {
    constexpr int largest = longest_text / static_cast<int>(sizeof(Any));
    Buffer* buffer = get_buffer();
    expect_doubling_to(2 * max_buffer_size, largest, [&](int size) {
        while (buffer->len < size) buffer->put(buffer->len);
        return buffer->buf->length;
    });
    EXPECT_EQ(error_of([&] { buffer->put(0); }),
              "Error: cannot allocate buffer of size " + std::to_string(largest + 1));
    EXPECT_EQ(buffer->len, largest);
    EXPECT_EQ(buffer->aref(largest - 1).as<int>(), largest - 1);
}

TEST_F(Buffers, ASecondReleaseLeavesThePoolSound) {
    Buffer* buffer = get_buffer();
    release_buffer(buffer);
    EXPECT_EQ(error_of([&] { release_buffer(buffer); }), "Error: bad buffer release");
    EXPECT_EQ(get_buffer(), buffer);
    EXPECT_NE(get_buffer(), buffer);
}

TEST_F(Lists, CopyOrReusePairsAsTheirNamesSay) {
    List* tail = list_of(3, 1);
    List* head = list_of(1, 1, 2);
    List* joined = append2(head, tail);
    EXPECT_EQ(nthrest(joined, 3), tail);
    EXPECT_EQ(printed(sublist(joined, 1, 3)), "{1 2 3}");
    EXPECT_EQ(printed(reverse_in_place(delq_in_place(1, joined))), "{3 2}");
    EXPECT_EQ(printed(reverse(head)), "{2 1 1}");
    EXPECT_EQ(printed(assq(1, list_of(list_of(1.0f), nullptr, list_of(1, 2)))), "{1 2}");
}

TEST_F(Lists, BadIndexesAreReported) {
    List* list = list_of(1, 2, 3);
    EXPECT_EQ(nthrest(list, 3), nullptr);
    EXPECT_EQ(error_of([&] { nthrest(list, 4); }), "Error: Bad list index (nthrest <void> 4)");
    EXPECT_EQ(error_of([&] { nth(list, 3); }), "Error: Bad list index (nth <void> 3)");
    EXPECT_EQ(error_of([&] { nth(list, -1); }), "Error: Negative index in nth");
    EXPECT_EQ(error_of([&] { sublist(list, 2, 2); }), "Error: argument list is too short {1 2 3}");
    EXPECT_EQ(error_of([&] { last(nullptr); }), "Error: lastcdr got void");
}

TEST_F(HashTables, TakeNegativeKeysAndRemovalDuringAWalk) {
    auto* table = make<HashTable>("size"_key = 3);
    for (int key = -50; key < 50; ++key) table->put(key, key * 2);
    EXPECT_FALSE(table->put(-7, 0, "abort-if-there?"_key = true));
    EXPECT_EQ(table->get(-7), Any(-14));
    EXPECT_TRUE(table->get(-7.0f).is_void());

    int visited = 0;
    table->walk(closure([&](Any key, Any) {
        ++visited;
        if (key != Any(4)) table->remove(key);
    }));
    EXPECT_EQ(visited, 100);
    table->for_each([](Any key, Any) { EXPECT_EQ(key, Any(4)); });
    EXPECT_EQ(error_of([] { make<HashTable>("size"_key = 0); }), "Error: Bad table size 0");
}

TEST_F(HashTables, UseTheProceduresThatTheyAreGiven) {
    auto* table = make<HashTable>(
        "hash-function"_key = closure([](Any key) { return text_hash(key.as<Text*>()); }),
        "hash-compare"_key = closure([](Any a, Any b) { return text_equal(a.as<Text*>(), b.as<Text*>()); }));
    table->put("ab", 1);
    table->put("ba", 2);
    table->put("ab", 3);
    EXPECT_EQ(table->get("ab"), Any(3));
    EXPECT_EQ(table->get("ba"), Any(2));
}

TEST_F(SymbolTables, KeepSymbolsOfOneBucketApart) {
    auto* table = make<SymbolTable>();
    table->put("ab"_sym, 1);
    EXPECT_TRUE(table->get("ba"_sym).is_void());
    table->put("ba"_sym, 2);
    EXPECT_FALSE(table->put("ab"_sym, 3, "abort-if-there?"_key = true));
    EXPECT_EQ(table->get("ab"_sym), Any(1));
}

TEST_F(AnyOperators, Arithmetic) {
    const std::pair<Any, Any> cases[] = {{add_any(2, 0.5f), 2.5f},  {add_any('a', std::int16_t{1}), 98},
                                         {mul_any(1 << 30, 4), 0},  {div_any(-7, 2), -3},
                                         {rem_any(-7, 2), -1},      {div_any(INT_MIN, -1), INT_MIN},
                                         {rem_any(INT_MIN, -1), 0}, {sll_any(1, 33), 2},
                                         {srl_any(-1, 28), 15},     {sra_any(-1, 28), -1},
                                         {eq_any(1, 1.0f), 1},      {le_any(2, 1.5f), 0}};
    for (const auto& item : cases) EXPECT_EQ(item.first, item.second) << "case " << &item - cases;

    EXPECT_EQ(error_of([] { eq_any(1, "b"); }), "Error: b is not a number");
    EXPECT_EQ(error_of([] { xor_any(1, 1.0f); }), "Error: bit-xor called on a float; it takes integers");
    EXPECT_NE(error_of([] { rem_any(1, 0); }), "no error");
}

TEST_F(AnyOperators, ACopyIsIndexedApartFromItsOriginal) {
    const Any original = "abc";
    const Any copy = copy_any(original);
    aset_any(copy, 1, int{'x'});
    EXPECT_EQ(aref_any(original, 1), Any('b'));
    EXPECT_EQ(printed(copy), "axc");
    EXPECT_EQ(error_of([] { aref_any(1, 0); }), "Error: Can't index into an object of type {Type int 1}");
}

}  // namespace
}  // namespace vorn
