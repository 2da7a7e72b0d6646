#include <gtest/gtest.h>
#include <unistd.h>

#include <semaphore>

#include "kernel/console_ports.h"
#include "kernel/format.h"
#include "kernel/intern_types.h"
#include "kernel/symbols.h"
#include "kernel/threads.h"
#include "runtime/collector.h"
#include "tests/support/collected_test.h"
#include "tests/support/errors.h"

namespace vorn {
namespace {

using AreaScopes = CollectedTest;
using Threads = CollectedTest;
using Interning = CollectedTest;

TEST_F(AreaScopes, ATemporaryAreaLastsAsLongAsItsBody) {
    Area* home = the_default_area();
    Area* kept = get_area();
    in_area_scope(nullptr, [&] {
        EXPECT_EQ(this_thread.current_area, home->next);
        EXPECT_EQ(previous_area(), home);
        EXPECT_TRUE(area_contains_pointer(home, to_word(to_symbol("outlives the scope"))));
    });
    EXPECT_EQ(home->next, kept);
    EXPECT_EQ(error_of([&] { return_area(home); }), "Error: Returning area not on area list {Area 1}");
}

TEST_F(AreaScopes, AThrowOutOfAnInnerOneRestoresTheOuter) {
    Area* outer = get_area();
    in_area_scope(outer, [&] {
        try_catch([] { in_area_scope(nullptr, [] { throw_value("thrown"); }); },
                  [](Any thrown) { EXPECT_EQ(thrown.as<Text*>()->view(), "thrown"); });
        EXPECT_EQ(this_thread.current_area, outer);
        EXPECT_EQ(previous_area(), the_default_area());
    });
    EXPECT_EQ(this_thread.current_area, the_default_area());
}

TEST_F(Interning, ContextsShareTheSystemsNamesAndTypesAndNoOthers) {
    const auto own_symbol_and_type = [] {
        new_context(nullptr, nullptr);
        EXPECT_EQ(to_symbol("init"), "init"_sym);
        EXPECT_EQ(intern_array_type(type_of<int>()), type_of<Array<int>*>());
        EXPECT_EQ(proc_type_of(array_of({type_of<int>()}), array_of({type_of<Text*>()}), array_of({"k"_sym}),
                               array_of({type_of<Any>()}), true),
                  (type_of<Proc<int(Text*, Key<Any, "k">, Rest)>*>()));

        List* own = list_of(to_symbol("unheard of"), intern_static_array_type(type_of<char>(), 300));
        gc();
        EXPECT_EQ(own->first, text_to_symbol_1(make_text("unheard of!"), 10));
        EXPECT_EQ(own->rest->first, intern_static_array_type(type_of<char>(), 300));
        return own;
    };
    List* one = own_symbol_and_type();
    List* other = own_symbol_and_type();
    EXPECT_NE(one->first, other->first);
    EXPECT_NE(one->rest->first, other->rest->first);
}

TEST_F(Interning, ALengthThatItsSignatureCannotHoldIsRefused) {
    EXPECT_EQ(error_of([] { intern_static_array_type(type_of<char>(), 65537); }),
              "Error: Bad length in a type 65537");
}

// The language has no join, but a thread's own variables are destroyed when it ends.
template <class Body>
void run_thread_to_its_end(Body body) {
    static std::binary_semaphore ended(0);
    struct Farewell {
        ~Farewell() { ended.release(); }
    };
    new_thread(make<RunnableThunk>(closure([=] {
        thread_local Farewell farewell;
        body();
        return Any();
    })));
    ended.acquire();
}

TEST_F(Threads, ShareTheirContextsPoolsAndTables) {
    constexpr int threads = 4, names = 1500;
    static std::counting_semaphore<> finished(0);
    auto* symbols = new_array<Symbol*>(threads * names);
    for (int thread = 0; thread < threads; ++thread)
        new_thread(make<RunnableThunk>(closure([=] {
            for (int i = 0; i < names; ++i)
                symbols->at(thread * names + i) = text_to_symbol(format_text("name ~d", i));
            finished.release();
            return Any();
        })));
    for (int thread = 0; thread < threads; ++thread) finished.acquire();

    for (int i = 0; i < symbols->length; ++i)
        ASSERT_EQ(symbols->at(i), to_symbol("name " + std::to_string(i % names)));
}

TEST_F(Threads, AnUncaughtExceptionIsReportedButAnExitIsNot) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::string report;
    with_value(debug_output->handle, ends[1], [&] {
        run_thread_to_its_end([] { throw_value(ThreadDone); });
        run_thread_to_its_end([] { error("jammed"); });
        close(ends[1]);
        for (char character; read(ends[0], &character, 1) == 1;) report += character;
    });
    close(ends[0]);
    // The error's line ends before the thread's ending is told, which names the error by its message.
    EXPECT_EQ(report, "Runtime Error: jammed\nThread terminated with exception \"Runtime Error: jammed\"\n");
}

}  // namespace
}  // namespace vorn
