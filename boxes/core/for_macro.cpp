// {for i:int = 0 step 2 to n while ok do body ...}
//
// becomes a `loop` of the variables, the steps, one test for leaving and the body. `to` stops before its
// limit and `thru` after it, in the direction of the step: down for a negative one. Either gives its
// variable a step of 1 if it has none yet, so `step` has to come first. The steps stand at the top of the
// body, as in every counting loop (`step_after_first_round`).
//
// A step that is not a number is computed once a round, at its top, into a variable of the loop's own: the
// first round computes it only for the test, and every later one moves the counter by the value that the
// test then looks at. So a step that changes, or does something, is never of two minds within a round.
#include "elaborate/scopes/compile_errors.h"
#include "elaborate/toplevel/global_environment.h"
#include "elaborate/toplevel/macros.h"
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
        if (List* statements = steps.finish())
            loop = step_after_first_round(statements, loop, first_round.finish());
        return cons("loop"_sym, variables.finish(loop));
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
            add_limit(Limit::exclusive, operand_of(head));
        else if (head == "thru"_sym)
            add_limit(Limit::inclusive, operand_of(head));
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
            variable_type = caddr_or_void(typed);
        } else {
            variable_type = {};
        }
        variable = name.try_as<Symbol*>();
        if (!variable) refuse("Bad for form: illegal initializer ");
        variables.append(initializer);
        step = {};
        has_limit = false;
    }

    void add_step(Any amount) {
        if (!step.is_void()) refuse("bad for form: multiple step clauses ");
        if (!variable) refuse("bad for form: missing iteration variable ");
        if (is_number(amount)) {
            step = amount;
        } else {
            step = step_variable();
            List* computation = list_of("set"_sym, step, amount);
            first_round.append(computation);
            steps.append(computation);
        }
        steps.append(list_of("set"_sym, variable, list_of("+"_sym, step, variable)));
    }

    static bool is_number(Any amount) { return amount.is<int>() || amount.is<float>(); }

    static Any caddr_or_void(List* typed) { return typed->rest->rest ? typed->rest->rest->first : Any(); }

    // Where the current variable's computed step is kept through a round. It is a number of the counter's
    // kind, so that the arithmetic stays that kind's: a float for a float, an int for any integer, which
    // keeps a step's sign even where the counter is a char; of an untyped counter, anything.
    Symbol* step_variable() {
        Symbol* name = intern(format_text(":step-of-~a", variable)->view());
        const Any type = variable_type == "float"_sym     ? Any("float"_sym)
                         : is_integer_type(variable_type) ? Any("int"_sym)
                                                          : Any();
        variables.append(type.is_void() ? Any(name) : Any(typed_param(name, type)));
        return name;
    }

    static bool is_integer_type(Any type) {
        for (Symbol* integer : {"int"_sym, "int8"_sym, "int16"_sym, "char"_sym, "bit"_sym})
            if (type == integer) return true;
        return false;
    }

    enum class Limit { exclusive, inclusive };

    void add_limit(Limit kind, Any limit) {
        if (std::exchange(has_limit, true)) refuse("bad for form: multiple to clauses ");
        if (step.is_void()) add_step(1);
        leave_when(past_limit(kind, limit));
    }

    // Whether the variable has gone past the limit, in the direction of its step.
    Any past_limit(Limit kind, Any limit) const {
        const bool inclusive = kind == Limit::inclusive;
        List* upward = list_of(inclusive ? ">"_sym : ">="_sym, variable, limit);
        List* downward = list_of(inclusive ? "<"_sym : "<="_sym, variable, limit);
        if (step.is<int>()) return step.as<int>() < 0 ? downward : upward;
        if (step.is<float>()) return step.as<float>() < 0 ? downward : upward;
        // The step's variable, which the top of the round has just set.
        return list_of("if"_sym, list_of("<"_sym, step, 0), downward, upward);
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
    ListBuilder steps;           // for every round but the first
    ListBuilder first_round;     // the computed steps, which the first round's test needs
    List* exit_tests = nullptr;  // the last one written is tested first
    Symbol* variable = nullptr;  // the latest, which a step or a limit is about
    Any variable_type;           // its type as written, void if none was
    Any step;                    // the latest variable's number or step variable, void while it has none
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
