#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "elaborate/scopes/binding_table.h"
#include "elaborate/scopes/env.h"
#include "elaborate/toplevel/contexts.h"
#include "elaborate/toplevel/global_environment.h"
#include "elaborate/toplevel/load.h"
#include "kernel/contexts.h"
#include "kernel/local_file.h"
#include "runtime/collector.h"
#include "tests/support/errors.h"

namespace vorn {
namespace {

template <class Body>
void in_new_context(const Body& body) {
    Context* outer = the_current_context();
    Context* context = new_context(vorn_env, nullptr);
    body(context);
    switch_to_context(outer);
    destroy_context(context);
}

Any evaluate(const char* source) { return elaborate_from_text(make_text(source)); }

TEST(Contexts, AreUsedAgainWithNothingLeftOver) {
    Context* first = nullptr;
    in_new_context([&](Context* context) {
        first = context;
        evaluate("define-constant only-here = 1");
        Area* extra = get_area();
        EXPECT_EQ(pointer_area(to_word(make_text("x", extra))), extra);
        EXPECT_EQ(pointer_area(to_word("x"_text)), nullptr);
    });
    in_new_context([&](Context* context) {
        EXPECT_EQ(context, first);
        EXPECT_EQ(context->default_area->next, nullptr);
        EXPECT_EQ(evaluate("let only-here = 2 {value only-here}"), Any(2));
        EXPECT_EQ(context->package->get_binding("only-here"_sym), nullptr);
    });
}

std::string hooks_run;
void note_a() { hooks_run += 'a'; }
void note_b() { hooks_run += 'b'; }

TEST(Contexts, PreCollectionHooksRunNewestFirstAndOutliveTheirContext) {
    in_new_context([](Context*) {
        add_pre_gc_hook(closure<note_a>());
        add_pre_gc_hook(closure<note_b>());
    });
    in_new_context([](Context*) {
        hooks_run.clear();
        gc();
        EXPECT_EQ(hooks_run, "ba");
    });
}

TEST(Load, ReturnsItsScratchAreaAndKeepsWhatWasDefinedBeforeAnError) {
    const std::string path = std::filesystem::path(getenv("HOME")) / "half.vorn";
    std::ofstream(path) << "{define-constant early = \"kept\"} {cast int \"x\"}";
    in_new_context([&](Context* context) {
        File* file = make<LocalFile>(make_text(path));
        EXPECT_EQ(error_of([&] { load(file, context->package); }), "Error: Bad cast from text to int: \"x\"");
        EXPECT_EQ(context->default_area->next, nullptr);
        EXPECT_EQ(evaluate("value early").as<Text*>()->view(), "kept");
    });
}

TEST(BindingTable, RefusesToRedefineAVariableUntilItIsRemoved) {
    BindingTable* table = make_binding_table();
    const auto define = [&](Symbol* name, int value) {
        return add_binding(table, make<Binding>(name, type_of<int>(), value));
    };
    Binding* ab = define("ab"_sym, 1);
    Binding* ba = define("ba"_sym, 2);  // in the same bucket
    // Made from C++, as the library makes its globals.
    EXPECT_EQ(error_of([&] { define("ab"_sym, 3); }),
              "Error: Incompatible redefinition of ab, which the library defines");
    EXPECT_EQ(ab->value(), Any(1));

    remove_binding(table, "ab"_sym);
    remove_binding(table, "ab"_sym);
    EXPECT_EQ(lookup_binding(table, "ba"_sym), ba);
    EXPECT_NE(define("ab"_sym, 3), ab);
}

Any expand_negated(List* operands) { return list_of("-"_sym, 0, operands->first); }
Any read_nothing(Form*, Env*) { return 100; }
Any count_pieces(Key<int, "weight"> weight, Rest pieces) { return weight.value_or(1) * pieces.length(); }

TEST(GlobalEnvironment, TakesSyntaxThatIsDeclaredLater) {
    in_area(permanent_area, [] {
        declare_macro<expand_negated>("test-negated");
        declare_form_reader<read_nothing>("test-unread");
        declare_form_expander<count_pieces>("test-count");
        adopt_declared_globals();
    });
    EXPECT_EQ(evaluate("test-negated {+ {test-unread {unbound}} {test-count weight = 2 a {+ 1 1} b}}"),
              Any(-106));
}

}  // namespace
}  // namespace vorn
