#include "kernel/invoke.h"

#include <gtest/gtest.h>

#include "kernel/access.h"
#include "kernel/format.h"
#include "tests/support/errors.h"

namespace vorn {
namespace {

struct Account : Object {
    int secret;
    int heirloom;
    int internal;
};

struct Counter : Object {
    int count;
    METHOD(add, int(int amount, Key<int, "times">));
};

struct Savings : Account {
    Base<Counter> counter;
    INIT(int count);
};

void init_savings(Savings* self, int count) { self->counter->count = count; }
int add_to_savings(Savings* self, int amount, Key<int> times) {
    return self->counter->count += amount * times.value_or(1);
}

Text* describe(int number, Any anything, Key<float, "size"> size, Key<Any, "tag"> tag, Rest rest) {
    return format_text("~a ~a ~a ~a ~a", number, anything, size.value_or(-1), tag.value_or("none"),
                       list_of(rest.length(), rest.length() ? rest[rest.length() - 1] : Any()));
}

int subtract(int a, int b) { return a - b; }
Values<Any, int> two_results(Text* text) { return {text, 2}; }

class Invocation : public testing::Test {
protected:
    static void SetUpTestSuite() {
        Class<"Account", Account>()
            .field("secret", &Account::secret, BA_PRIVATE)
            .field("heirloom", &Account::heirloom, BA_PROTECTED)
            .field("internal", &Account::internal);
        Class<"Counter", Counter>().field("count", &Counter::count, BA_PUBLIC).abstract<&Counter::add>("add");
        Class<"Savings", Savings, Account>()
            .base(&Savings::counter)
            .init<init_savings>()
            .override<add_to_savings>("add");
        define<subtract>("subtract");
        type_of<Savings*>()->package = home();
    }

    // The rules only compare packages.
    static Package* home() { return reinterpret_cast<Package*>("home"_sym); }
    static Package* abroad() { return reinterpret_cast<Package*>("abroad"_sym); }
};

TEST_F(Invocation, LaysOutPositionalsKeywordsAndRest) {
    const auto described = [](const auto&... given) {
        return call(closure<describe>(), given...).template as<Text*>()->view();
    };
    EXPECT_EQ(described(1.9f, "size"_sym), "1 size -1.00000 none {0 <void>}");
    EXPECT_EQ(described(1, 2, "tag"_key = 'x', "size"_key = 3, "size"_key = 4), "1 2 3.00000 x {0 <void>}");
    EXPECT_EQ(described(1, 2, 3, "other"_key = 9, "tag"_key = 5), "1 2 -1.00000 5 {4 9}");
    EXPECT_EQ(described(1, 2, Rest(new_array<Any>(100'000)), 7), "1 2 -1.00000 none {100001 7}");
    EXPECT_EQ(call(closure<subtract>(), 5, 3, "ignored"_key = 1), Any(2));
}

TEST_F(Invocation, AnswersTheFirstOfSeveralResults) {
    Text* text = make_text("unharmed");
    EXPECT_EQ(call(closure<two_results>(), text), Any(text));
    EXPECT_EQ(text->view(), "unharmed");
}

TEST_F(Invocation, RefusesBadCalls) {
    const Any procedure = closure<subtract>();
    const struct {
        Any callee;
        Vector* arguments;
        const char* message;
    } cases[] = {{procedure, vector_of(1), "Too few arguments to procedure subtract"},
                 {procedure, vector_of(1, "b"_key = 2), "Too few arguments to procedure subtract"},
                 {procedure, vector_of(1, 2, 3), "Too many arguments to procedure subtract"},
                 {procedure, vector_of(1, "x"), "Bad cast from text to int: \"x\""},
                 {closure<describe>(), vector_of(1, 2, keyword_marker, 3), "Unexpected keyword marker"},
                 {Any(procedure.type, 0), vector_of(), "Call to void procedure"},
                 {7, vector_of(), "Call to non-procedure 7"}};
    for (const auto& c : cases)
        EXPECT_EQ(error_of([&] { apply(c.callee, c.arguments); }), std::string("Error: ") + c.message);
}

TEST_F(Invocation, ReachesMembersOfAFurtherBaseByName) {
    Type* type = type_of<Savings*>();
    const Any savings = compiler_runtime_new(type, home(), Any(), 10);
    ASSERT_EQ(savings.type, type);
    EXPECT_EQ(compiler_invoke_method(type, "add"_sym, home(), nullptr, savings, 2, "times"_key = 3), Any(16));
    EXPECT_EQ(runtime_invoke_binding(find_method(type, "add"_sym), type, savings, 1), Any(17));

    compiler_set_slot_value(savings.as<Object*>(), "count"_sym, 4.5f, abroad(), nullptr);
    EXPECT_EQ(savings.as<Counter*>()->count, 4);
    EXPECT_EQ(compiler_get_slot_value(savings.as<Counter*>(), "count"_sym, abroad(), nullptr), Any(4));
}

TEST_F(Invocation, AMethodIsNotAField) {
    auto* savings = make<Savings>(1);
    EXPECT_EQ(call(compiler_get_slot_value(savings, "add"_sym, home(), nullptr), savings, 2), Any(3));
    EXPECT_EQ(error_of([&] { compiler_set_slot_value(savings, "add"_sym, 0, home(), nullptr); }),
              "Error: Can't access slot add in {Savings 1}");
    EXPECT_EQ(error_of([&] { runtime_invoke_method(type_of<Savings*>(), "count"_sym, savings); }),
              "Error: count method not found in class Savings");
    EXPECT_EQ(error_of([&] { compiler_get_slot_value(savings, "other"_sym, home(), nullptr); }),
              "Error: No slot other in {Savings 1}");
}

TEST_F(Invocation, KeepsToTheAccessRules) {
    Type* const account = type_of<Account*>();
    Type* const savings = type_of<Savings*>();
    const struct {
        Symbol* field;
        Package* package;
        Type* accessor;
        bool allowed;
    } cases[] = {{"secret"_sym, abroad(), account, true},    {"secret"_sym, home(), savings, false},
                 {"heirloom"_sym, abroad(), savings, true},  {"heirloom"_sym, home(), nullptr, true},
                 {"heirloom"_sym, abroad(), nullptr, false}, {"internal"_sym, home(), nullptr, true},
                 {"internal"_sym, abroad(), savings, false}};
    for (const auto& c : cases) {
        const std::string message =
            error_of([&] { compiler_get_slot_value(make<Savings>(0), c.field, c.package, c.accessor); });
        const std::string refusal =
            "Error: Can't access slot " + std::string(c.field->view()) + " in {Savings ";
        EXPECT_TRUE(c.allowed ? message == "no error" : message.starts_with(refusal)) << message;
    }

    EXPECT_EQ(error_of([&] { compiler_invoke_method(savings, "add"_sym, abroad(), nullptr, Any(), 1); }),
              "Error: Can't access slot add in Savings");
    EXPECT_EQ(error_of([&] { compiler_runtime_new(savings, abroad(), Any(), 1); }),
              "Error: Cannot create instance of class {Type Savings 5}");
    EXPECT_EQ(error_of([&] { compiler_runtime_new(type_of<int>(), home(), Any()); }),
              "Error: Cannot create instance of class {Type int 6}");
}

}  // namespace
}  // namespace vorn
