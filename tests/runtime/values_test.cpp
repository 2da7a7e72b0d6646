#include <gtest/gtest.h>

#include "runtime/signature.h"
#include "tests/support/errors.h"

namespace vorn {
namespace {

TEST(Casts, ConvertNumbersAndKeepNull) {
    EXPECT_EQ(Any(-2.75F).as<int>(), -2);
    EXPECT_EQ(Any(3).as<float>(), 3.0F);
    EXPECT_EQ(cast_from_any(300, type_of<std::int8_t>()), 300U);
    EXPECT_EQ(cast_to_any(0, type_of<int>()), Any(0));
    EXPECT_EQ(cast_to_any(0, type_of<List*>()), Any());
    EXPECT_EQ(Any().as<List*>(), nullptr);
    EXPECT_EQ(error_of([] { Any(5).as<Symbol*>(); }), "Error: Bad cast from int to symbol: 5");
}

TEST(Allocation, RefusesLengthsThatWouldWrap) {
    for (int length : {1 << 27, 1 << 29, 0x7FFFFFFF})
        EXPECT_TRUE(error_of([=] { new_array<Any>(length); }).starts_with("Runtime Error: Can't allocate"))
            << length;
    EXPECT_EQ(error_of([] { new_array<Any>(-1); }),
              "Runtime Error: An array can't have a negative length, such as -1");
    EXPECT_EQ(error_of([] { alloc_in_area(nullptr, type_of<int>(), Rest(vector_of())); }),
              "Runtime Error: alloc called on invalid type {Type int 4}");
}

TEST(Allocation, CopiesAPackedBitArray) {
    Type* bits = type_from_signature("[B");
    auto* original = from_word<Text*>(make_array(nullptr, bits, 5));
    original->data()[0] = 0b10101;
    EXPECT_EQ(from_word<Text*>(copy_array(nullptr, bits, to_word(original), 5).value)->data()[0], 0b10101);
}

int fifth(Text* text) { return text->at(4); }

TEST(Errors, ABadIndexNamesTheProcedure) {
    define<fifth>("test-fifth");
    EXPECT_EQ(error_of([] { (*closure<fifth>())("four"_text); }),
              "Runtime Error: Array index out of bounds in test-fifth");
}

TEST(Errors, CleanUpRunsAndTheThrowGoesOn) {
    int setting = 1;
    const Any caught =
        try_catch([&] { return with_value(setting, 2, [&]() -> Any { throw_value(setting); }); },
                  [](Any thrown) { return thrown; });
    EXPECT_EQ(caught, Any(2));
    EXPECT_EQ(setting, 1);
    EXPECT_EQ(this_thread.catch_frames, nullptr);
}

TEST(Errors, AHandlerThatRaisesIsNotCalledAgain) {
    Context context = *the_current_context();
    context.error_handler = closure([]() -> Any { error("second"); });
    with_value(this_thread.context, &context,
               [] { EXPECT_EQ(error_of([] { error("first"); }), "Runtime Error: second"); });
}

TEST(Errors, AnUncaughtOneEndsTheProcess) { EXPECT_EXIT(error("lost"), testing::ExitedWithCode(1), ""); }

}  // namespace
}  // namespace vorn
