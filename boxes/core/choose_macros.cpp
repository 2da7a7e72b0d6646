// {choose selector a b c} evaluates the one choice that the selector numbers, from 0, and is void if there is
// none. {choose-sequentially a b c} and {choose-randomly a b c} bring their own selectors.
#include "elaborate/scopes/compile_errors.h"
#include "elaborate/toplevel/global_environment.h"
#include "elaborate/toplevel/macros.h"
#include "kernel/lists.h"

namespace vorn {

PROCEDURE(expand_choose, List*(List* choices, Key<int, "n">));

static List* clauses_from(int number, List* choices) {
    ListBuilder clauses;
    for (Any choice : each(choices))
        clauses.append(list_of(list_of("="_sym, "choose-selector"_sym, number++), choice));
    clauses.append(list_of("else"_sym, "void"_sym));
    return clauses.finish();
}

// The whole `cond`, or just the clauses if it is told the number of the first.
List* expand_choose_body(List* choices, Key<int, "n"> first_number) {
    if (first_number.value_or(-1) >= 0) return clauses_from(first_number.value(), choices);
    return cons("cond"_sym, clauses_from(0, choices));
}

static List* choice_by(Any selector, List* choices) {
    return list_of("let"_sym, initialized_param("choose-selector"_sym, "int"_sym, selector),
                   expand_choose(choices));
}

static void require_something(List* arguments) {
    if (!arguments) parse_error(nullptr, "Bad choose form: nothing to choose from");
}

static Any expand_choose_form(List* arguments) {
    require_something(arguments);
    return choice_by(arguments->first, arguments->rest);
}

// The counter is a constant of the expansion, so each occurrence of the form has its own.
static Any expand_choose_sequentially(List* choices) {
    require_something(choices);
    auto* next_number = closure([number = 0, count = list_length(choices)]() mutable {
        return std::exchange(number, (number + 1) % count);
    });
    return choice_by(list_of(next_number), choices);
}

static Any expand_choose_randomly(List* choices) {
    require_something(choices);
    return choice_by(list_of("random"_sym, list_length(choices)), choices);
}

void declare_choose_macros() {
    define(expand_choose, "expand-choose");
    declare_macro<expand_choose_form>("choose", BA_PUBLIC);
    declare_macro<expand_choose_sequentially>("choose-sequentially", BA_PUBLIC);
    declare_macro<expand_choose_randomly>("choose-randomly", BA_PUBLIC);
}

}  // namespace vorn
