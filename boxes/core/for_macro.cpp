// {for i:int = 0 step 2 to n while ok do body ...}
//
// becomes a `loop` of the variables, the steps, one test for leaving and the body. `to` stops before its
// limit and `thru` after it. Either gives its variable a step of 1 if it has none yet, so `step` has to come
// first.
//
// A `continue` starts the loop's body again, so the steps stand at its top, where they run in every round
// but the first; a round that the body cuts short still steps.
#include "elaborate/scopes/compile_errors.h"
#include "elaborate/toplevel/global_environment.h"
#include "kernel/format.h"
#include "kernel/lists.h"

namespace vorn {

PROCEDURE(expand_for, List*(List* elements, Key<Any, "var">, Key<Any, "step">, Key<Any, "next">));

namespace {

class ForExpansion {
public:
    explicit ForExpansion(List* elements) : whole_form(elements), remaining(elements) {}

    List* expand() {
        while (remaining) {
            const Any element = take();
            if (element == "do"_sym) break;
            read_clause(element);
        }
        List* loop = remaining;
        if (exit_tests) {
            const Any test = exit_tests->rest ? cons("or"_sym, exit_tests) : exit_tests->first;
            loop = cons(list_of("if"_sym, test, list_of("break"_sym)), loop);
        }
        if (List* statements = steps.finish()) loop = step_after_first_round(statements, loop);
        return cons("loop"_sym, variables.finish(loop));
    }

    // The flag is the loop's last variable, after those of the program.
    static List* step_after_first_round(List* statements, List* rest) {
        Symbol* stepping = ":for-stepping"_sym;
        List* flag = list_of(infix_equal(), list_of(infix_colon(), stepping, "int"_sym), 0);
        List* step =
            list_of("if"_sym, stepping, cons("begin"_sym, statements), list_of("set"_sym, stepping, 1));
        return cons(flag, cons(step, rest));
    }

private:
    void read_clause(Any head) {
        if (head == "while"_sym)
            leave_when(list_of("not"_sym, operand_of(head)));
        else if (head == "until"_sym)
            leave_when(operand_of(head));
        else if (head == "step"_sym)
            add_step(operand_of(head));
        else if (head == "to"_sym)
            add_limit(">="_sym, operand_of(head));
        else if (head == "thru"_sym)
            add_limit(">"_sym, operand_of(head));
        else if (auto* initializer = head.try_as<List*>())
            add_variable(initializer);
        else
            refuse("Bad for form: missing body (no do keyword)");
    }

    void add_variable(List* initializer) {
        if (initializer->first != infix_equal() || !initializer->rest)
            refuse("Bad for form: illegal initializer ");
        Any name = cadr(initializer);
        if (auto* typed = name.try_as<List*>()) {
            if (typed->first != infix_colon() || !typed->rest)
                refuse("Bad for form: illegal iteration variable ");
            name = cadr(typed);
        }
        variable = name.try_as<Symbol*>();
        if (!variable) refuse("Bad for form: illegal initializer ");
        variables.append(initializer);
        has_step = has_limit = false;
    }

    void add_step(Any amount) {
        if (std::exchange(has_step, true)) refuse("bad for form: multiple step clauses ");
        if (!variable) refuse("bad for form: missing iteration variable ");
        steps.append(list_of("set"_sym, variable, list_of("+"_sym, amount, variable)));
    }

    void add_limit(Symbol* comparison, Any limit) {
        if (std::exchange(has_limit, true)) refuse("bad for form: multiple to clauses ");
        if (!has_step) add_step(1);
        leave_when(list_of(comparison, variable, limit));
    }

    void leave_when(Any test) { exit_tests = cons(test, exit_tests); }

    Any take() { return std::exchange(remaining, remaining->rest)->first; }

    Any operand_of(Any keyword) {
        if (!remaining) parse_error(whole_form, "Bad for form: nothing follows ", keyword);
        return take();
    }

    [[noreturn]] void refuse(const char* message) const { parse_error(whole_form, message); }

    List* whole_form;
    List* remaining;
    ListBuilder variables;
    ListBuilder steps;
    List* exit_tests = nullptr;  // the last one written is tested first
    Symbol* variable = nullptr;  // the latest, which a step or a limit is about
    bool has_step = false;
    bool has_limit = false;
};

}  // namespace

List* expand_for_body(List* elements, Key<Any, "var">, Key<Any, "step">, Key<Any, "next">) {
    return ForExpansion(elements).expand();
}

static Any expand_for_form(List* elements) { return expand_for(elements); }

void declare_for_macro() {
    define(expand_for, "expand-for");
    declare_macro<expand_for_form>("for", BA_PUBLIC);
}

}  // namespace vorn
