#include "kernel/dynamic.h"

#include <gtest/gtest.h>

#include "kernel/any_ops.h"
#include "kernel/format.h"
#include "tests/support/collected_test.h"
#include "tests/support/errors.h"

namespace vorn {
namespace {

using DynamicCells = CollectedTest;

Binop* counted_sum(int& runs) {
    return closure([&runs](Any a, Any b) {
        ++runs;
        return add_any(a, b);
    });
}

TEST_F(DynamicCells, AChangeRunsAFinalCellOncePerPathAndLeavesItCurrent) {
    int inner_runs = 0, final_runs = 0;
    auto* x = Any(1).as<Dynamic*>();
    Dynamic* sum = dynamic_binop(counted_sum(final_runs), dynamic_binop(counted_sum(inner_runs), x, 10),
                                 dynamic_binop(closure<mul_any>(), x, 100));
    EXPECT_EQ(final_runs, 0);
    EXPECT_EQ(sum->get_value(), Any(111));

    x->set_value(2);
    EXPECT_EQ(format_text("~a", sum)->view(), "{Dynamic 212}");
    EXPECT_EQ(inner_runs, 2);
    EXPECT_EQ(final_runs, 3);
}

TEST_F(DynamicCells, AFailedComputationLeavesNoStaleValue) {
    auto* x = make<Dynamic>(1);
    Dynamic* sum = dynamic_binop(closure<add_any>(), x, 1);
    sum->get_value();
    EXPECT_EQ(error_of([&] { x->set_value("a"); }), "Error: a is not a number");
    EXPECT_EQ(error_of([&] { sum->get_value(); }), "Error: a is not a number");
    x->set_value(5);
    EXPECT_EQ(sum->get_value(), Any(6));
}

TEST_F(DynamicCells, IfReadsOnlyTheChosenBranch) {
    auto* x = make<Dynamic>(0);
    Dynamic* choice = dynamic_if(dynamic_relop(closure<ne_any>(), x, 0),
                                 dynamic_binop(closure<div_any>(), 12, x), "none"_sym);
    EXPECT_EQ(choice->get_value(), "none"_sym);
    x->set_value(4);
    EXPECT_EQ(choice->get_value(), Any(3));
}

TEST_F(DynamicCells, ACallFollowsItsKeywordArguments) {
    auto* x = make<Dynamic>(2);
    auto* scale = closure([](int number, Key<int, "by"> by) { return number * by.value(); });
    Dynamic* scaled = dynamic_call(scale, 7, "by"_key = x);
    x->set_value(3);
    EXPECT_EQ(scaled->get_value(), Any(21));

    auto* untouched = make<Dynamic>(1);
    EXPECT_EQ(error_of([&] { dynamic_call(closure([](int) {}), untouched); }),
              "Error: Embedded dynamic must return exactly one value");
    EXPECT_EQ(untouched->parents, nullptr);
}

}  // namespace
}  // namespace vorn
