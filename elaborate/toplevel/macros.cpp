#include "elaborate/toplevel/macros.h"

#include "elaborate/scopes/compile_errors.h"
#include "elaborate/toplevel/form_expanders.h"
#include "elaborate/toplevel/global_environment.h"
#include "elaborate/toplevel/quasiquote.h"
#include "kernel/lists.h"

namespace vorn {

List* typed_param(Any name, Any type) { return list_of(":TYPE"_sym, name, type); }

List* initialized_param(Any name, Any type, Any value) {
    return list_of(":KEY"_sym, typed_param(name, type), value);
}

Symbol* gensym() { return ":gensym"_sym; }

static List* begin_form(List* body) { return cons("begin"_sym, body); }
static List* break_form() { return list_of("break"_sym); }
static List* if_form(Any test, Any yes, Any no) { return list_of("if"_sym, test, yes, no); }

// Void stands for the empty parameter list.
static List* thunk_form(List* body) { return make_list({"lambda"_sym, Any()}, body); }

Any blockify(List* body) { return body && !body->rest ? body->first : begin_form(body); }

// The test that a conditional or a loop begins with, as the example shows. The forms after it are its `rest`.
static Any leading_test(List* arguments, const char* head, const char* example) {
    if (!arguments) parse_error(arguments, head, " begins with its test: ", example);
    return arguments->first;
}

// Conditionals

static Any expand_not(List* arguments) {
    return if_form(leading_test(arguments, "not", "{not {< i 10}}"), 0, 1);
}

static Any expand_or(List* tests) {
    Any others = 0;
    for (Any test : each(reverse(tests))) others = if_form(test, 1, others);
    return others;
}

static Any expand_and(List* tests) {
    Any others = 1;
    for (Any test : each(reverse(tests))) others = if_form(test, others, 0);
    return others;
}

static Any expand_when(List* arguments) {
    const Any test = leading_test(arguments, "when", "{when {< i 10} ...}");
    return list_of("if"_sym, test, begin_form(arguments->rest));
}

static Any expand_unless(List* arguments) {
    const Any test = leading_test(arguments, "unless", "{unless {< i 10} ...}");
    return if_form(test, "void"_sym, begin_form(arguments->rest));
}

static Any expand_cond(List* clauses) {
    List* tests = nullptr;  // the clauses before `else`, last first
    Any otherwise = 0;
    for (List* cell = clauses; cell; cell = cell->rest) {
        List* clause = cell->first.try_as<List*>();
        if (!clause) parse_error(cell, "bad cond clause");  // the cell knows the clause's line
        if (clause->first == "else"_sym && clause->rest) {
            otherwise = blockify(clause->rest);
            break;
        }
        tests = cons(clause, tests);
    }
    for (Any element : each(tests)) {
        List* clause = element.as<List*>();
        otherwise = if_form(clause->first, clause->rest ? blockify(clause->rest) : "void"_sym, otherwise);
    }
    return otherwise;
}

// Loops

static Any expand_while(List* arguments) {
    const Any test = leading_test(arguments, "while", "{while {< i 10} ...}");
    return list_of("loop"_sym, if_form(test, begin_form(arguments->rest), break_form()));
}

static Any expand_until(List* arguments) {
    const Any test = leading_test(arguments, "until", "{until {< i 10} ...}");
    return list_of("loop"_sym, if_form(test, break_form(), begin_form(arguments->rest)));
}

// The steps are the test's second branch, which every round but the first takes without a jump.
List* step_after_first_round(List* steps, List* rest, List* first_round_only) {
    Symbol* first_round = ":first-round"_sym;
    List* flag = initialized_param(first_round, "int"_sym, 1);
    List* start = cons(list_of("set"_sym, first_round, 0), first_round_only);
    List* step = if_form(first_round, blockify(start), blockify(steps));
    return cons(flag, cons(step, rest));
}

// {dotimes {counter limit} body ...}: the count is the form's value.
static Any expand_dotimes(List* arguments) {
    auto* header = arguments ? arguments->first.try_as<List*>() : nullptr;
    if (list_length(header) != 2)
        parse_error(arguments, "dotimes begins with its counter and limit: {dotimes {i 10} ...}");
    auto* counter = car(header).try_as<Symbol*>();
    if (!counter)
        parse_error(arguments, "dotimes counts with a name alone, whose type is int: {dotimes {i 10} ...}");
    Symbol* limit = gensym();
    List* step = list_of("set"_sym, counter, list_of("+"_sym, counter, 1));
    List* test = list_of("if"_sym, list_of(">="_sym, counter, limit), break_form());
    List* loop = cons("loop"_sym, step_after_first_round(list_of(step), cons(test, cdr(arguments))));
    return list_of("let"_sym, initialized_param(limit, "int"_sym, cadr(header)),
                   initialized_param(counter, "int"_sym, 0), loop, limit);
}

// The others

static Any type_strip_binding(Any binding) {
    if (binding.is<Symbol*>()) return binding;
    List* typed = binding.try_as<List*>();
    if (!typed || typed->first != ":TYPE"_sym) parse_error(binding, "Bad binding ", binding);
    return cadr(typed);
}

// {receive {binding ...} call body ...}
static Any expand_receive(List* arguments) {
    auto* bindings = arguments ? arguments->first.try_as<List*>() : nullptr;
    if (!bindings || !arguments->rest)
        parse_error(arguments,
                    "receive begins with the names that take the results, then the call: "
                    "{receive {a b} {f} ...}");
    List* assignment =
        cons("set"_sym, append2(map_list(type_strip_binding, bindings), list_of(cadr(arguments))));
    return cons("let"_sym, append2(bindings, cons(assignment, cddr(arguments))));
}

static Any expand_quasiquote_form(List* arguments) { return expand_quasiquote(car(arguments)); }
static Any expand_define_macro(List* arguments) { return define_expander(arguments, "*define-macro"_sym); }

static Any expand_define_form_reader(List* arguments) {
    return define_expander(arguments, "*define-form-reader"_sym);
}

static Any expand_create_thread(List* body) {
    return list_of("new-thread"_sym, list_of("new"_sym, "RunnableThunk"_sym, thunk_form(body)));
}

// {in-area area = expression body ...}; without the item, in a temporary area.
static Any expand_in_area(List* arguments) {
    List* item = arguments ? arguments->first.try_as<List*>() : nullptr;
    if (list_length(item) == 3 && car(item) == ":KEY"_sym && cadr(item) == "area"_sym)
        return list_of("*in-area"_sym, nth(item, 2), thunk_form(arguments->rest));
    return list_of("*in-area"_sym, "void"_sym, thunk_form(arguments));
}

template <auto expander>
static void declare_built_in(const char* name, int access = BA_PUBLIC) {
    bind_macro(name, access, declare_expander<expander>(name, access, ":EXPANDER"));
}

void declare_macros() {
    declare_built_in<expand_quasiquote_form>("quasiquote");
    declare_built_in<expand_not>("not");
    declare_built_in<expand_or>("or");
    declare_built_in<expand_and>("and");
    declare_built_in<expand_while>("while");
    declare_built_in<expand_until>("until");
    declare_built_in<expand_when>("when");
    declare_built_in<expand_unless>("unless");
    declare_built_in<expand_cond>("cond");
    declare_built_in<expand_dotimes>("dotimes");
    declare_built_in<expand_receive>("receive");
    declare_built_in<expand_define_macro>("define-macro");
    declare_built_in<expand_define_form_reader>("define-form-reader");
    declare_built_in<expand_create_thread>("create-thread");
    declare_built_in<expand_in_area>("in-area", BA_PACKAGE);

    define<expand_or>("expand-or");
    define<expand_and>("expand-and");
    define<expand_cond>("expand-cond");
    define<blockify>("blockify");
    define<typed_param>("typed-param");
    define<initialized_param>("initialized-param");
    define<gensym>("gensym");
    define<type_strip_binding>("type-strip-binding");
}

}  // namespace vorn
