#include <gtest/gtest.h>

#include <climits>

#include "kernel/error_reporting.h"
#include "kernel/examiner.h"
#include "kernel/heap_scan.h"
#include "kernel/intern_types.h"
#include "kernel/local_file.h"
#include "kernel/network_port.h"
#include "kernel/object_hash.h"
#include "tests/support/collected_test.h"
#include "tests/support/errors.h"
#include "tests/support/streams.h"

namespace vorn {
namespace {

using Printer = CollectedTest;
using ErrorReporting = CollectedTest;
using ObjectNumbers = CollectedTest;
using Examiner = CollectedTest;
using HeapScan = CollectedTest;

template <class Body>
std::string console_output_of(const Body& body) {
    testing::internal::CaptureStdout();
    body();
    return testing::internal::GetCapturedStdout();
}

std::string number_of(Any value) { return std::to_string(object_hash(value)); }

TEST_F(Printer, WritesEachKindOfValue) {
    auto* port = make<PrimitiveOutputPort>(1);
    Type* triple = intern_static_array_type(type_of<int>(), 3);
    const Any static_array{triple, make_static_array(nullptr, triple)};
    const struct {
        Any value;
        std::string form;
    } cases[] = {
        {nullptr, "<void>"},
        {{type_of<List*>(), 0}, "<void>"},
        {0, "0"},
        {INT_MIN, "-2147483648"},
        {std::int8_t{-7}, "-7"},
        {Word{255}, "FF"},
        {Word{0xFFFFFFF0}, "-10"},
        {'x', "x"},
        {"plain"_text, "plain"},
        {array_of({1, 2, 3}), "#{1 2 3}"},
        {new_array<int>(0), "#{}"},
        {list_of("one"_sym, list_of("quote"_sym, "two"_sym), list_of("quote"_sym)), "{one 'two {quote}}"},
        {static_array, "{static array of 3 int " + number_of(static_array) + "}"},
        {port, "{primitive-output-port " + number_of(port) + "}"},
        {make<LocalFile>("own-method"_text), "/local/own-method"},
        {type_of<int>(), "{Type int " + number_of(type_of<int>()) + "}"},
        {triple, "{static-array int 3}"},
        {type_of<Array<float>*>(), "{array float}"},
        {type_of<Proc<void(int, char)>*>(), "{proc {int char}:void}"},
        {type_of<Proc<int(Any, Key<int, "key">, Rest)>*>(), "{proc {any key:int ...}:int}"},
        {type_of<Proc<Values<int, int>()>*>(), "{proc {}:{return int int}}"},
    };
    for (const auto& expected : cases) EXPECT_EQ(printed(expected.value), expected.form);

    const Any procedure = closure<digit>();
    EXPECT_EQ(printed(procedure),
              "{proc " + number_of(procedure) + " addr = " + printed(procedure.value) + "}");
}

TEST_F(Printer, KnowsDigitsAndRadixes) {
    EXPECT_EQ(digit('f', 16), 15);
    EXPECT_EQ(digit('Z', 36), 35);
    EXPECT_EQ(digit('8', 8), -1);
    EXPECT_EQ(digit('a', 10), -1);
    EXPECT_EQ(error_of([] { digit('0', 37); }), "Error: bad radix");
    EXPECT_EQ(error_of([] { print_number_radix(5, 1, debug_output); }), "Error: bad radix");
}

TEST_F(ErrorReporting, WritesOnTheContextsErrorOutput) {
    Text* written = build_text([](StringBuffer* buffer) {
        with_value(the_current_context()->error_output, buffer->output, [] {
            system_message("~a: "_text);
            format_error_message(vector_of("x = "_text, 3));
        });
    });
    EXPECT_EQ(written->view(), "~a: Runtime Error: x = 3");
}

TEST_F(ObjectNumbers, StayTheSameAsTheTableGrows) {
    Vector* objects = new_array<Any>(300);
    const int first = object_hash(objects);
    for (Any& object : *objects) object_hash(object = list_of(0));
    for (int i = 0; i < objects->length; ++i) {
        EXPECT_EQ(object_hash(objects->at(i)), first + 1 + i);
        EXPECT_EQ(object_numbered(first + 1 + i), objects->at(i));
    }
    EXPECT_EQ(object_hash(nullptr), 0);
    for (int outside : {-1, INT_MIN, 1 << 20})
        EXPECT_NE(error_of([=] { object_numbered(outside); }), "no error");
}

TEST_F(Examiner, FoldsRunsAndCutsLongLines) {
    const auto listing = [](Any value) { return console_output_of([=] { inspector_examine(value); }); };
    EXPECT_EQ(listing(array_of({5, 5, 5, 5, 7, 7, 7})), " [0] 5\n ...\n [4] 7\n ...\n [6] 7\n");
    EXPECT_EQ(listing(array_of({1, 1})), " [0] 1\n [1] 1\n");
    EXPECT_EQ(listing(vector_of(make_text(std::string(100, 'x')))),
              " [0] " + std::string(70, 'x') + " ...\n");
    EXPECT_EQ(listing(make<LocalFileDirectory>("a/"_text)), " [table] <void>\n [file] a/\n");
    EXPECT_EQ(listing(42), "42");
}

TEST_F(Examiner, ReachesFieldsAndElements) {
    auto* port = make<NetworkPort>(9, 250, "server?"_key = true);
    const auto field = [=](Symbol* name) { return get_slot_by_name(class_of(port), name, to_word(port)); };
    EXPECT_EQ(field("timeout"_sym), Any(250));
    EXPECT_EQ(field("handle"_sym), Any(9));
    EXPECT_TRUE(field("server?"_sym).is_true());
    EXPECT_EQ(field("Close"_sym), Any());

    auto* type = type_as<ArrayType>(type_of<Array<std::int16_t>*>());
    const Word array = to_word(new_array<std::int16_t>(2));
    set_array_element(type, 1, array, -3, true);
    EXPECT_EQ(get_array_element(type, 1, array, true).as<int>(), -3);
    EXPECT_EQ(get_array_element(type, -1, array, false), Any());
    EXPECT_EQ(error_of([=] { get_array_element(type, 2, array, true); }),
              "Runtime Error: Array index out of bounds");
    EXPECT_EQ(error_of([=] { set_array_element(type, 2, array, 0, true); }),
              "Runtime Error: Array index out of bounds");
}

TEST_F(Examiner, GivesTheSourceOfAValue) {
    EXPECT_EQ(printed(vorn_source("size"_sym)), "'size");
    EXPECT_EQ(vorn_source(3), Any(3));
    EXPECT_EQ(vorn_source(nullptr), Any("void"_sym));
    EXPECT_NE(error_of([] { vorn_source(debug_output); }).find(" method not found in class "),
              std::string::npos);
}

TEST_F(HeapScan, ListsEveryObjectOfEveryChunk) {
    Area* area = AllocArea();
    const Word bits = make_array(area, intern_array_type(type_of<bool>()), 33);
    const Word block = make_static_array(area, intern_static_array_type(type_of<std::int16_t>(), 3));
    const Word filler = to_word(new_array<char>(3820, area));
    const Word pair = to_word(new_array<int>(2, area));
    const Word instance = to_word(allocate<List>(area));

    EXPECT_EQ(console_output_of([=] { scan_area(area); }),
              "Chunk:\n\nArray of 2 int " + printed(pair) + "\nInstance of list " + printed(instance) +
                  "\nChunk:\n\nArray of 3820 char " + printed(filler) + "\nChunk:\n\nArray of 33 bit " +
                  printed(bits) + "\nStatic Array of 3 int16 " + printed(block) + "\n");
    FreeArea(area);
}

}  // namespace
}  // namespace vorn
