#include "boxes/math/equation.h"

#include "boxes/core/table.h"
#include "boxes/math/formula_text.h"
#include "elaborate/scopes/compile_errors.h"
#include "elaborate/scopes/env.h"
#include "elaborate/syntax/compile.h"
#include "elaborate/toplevel/global_environment.h"
#include "kernel/format.h"
#include "kernel/symbols.h"

namespace vorn {

PROCEDURE(eval_math_top, Graphic*(List* forms));

static Any apply_operator(Symbol* name, List* arguments) {
    if (name == "value"_sym) {
        if (!arguments) error("Bad eqn form");
        return elaborate(arguments->first, the_environment());
    }
    const Any expander = math_expander_table->get(name);
    if (expander.is_void()) error("bad call in math mode ", name);
    return (*expander.as<MathExpander*>())(arguments);
}

Graphic* eval_math_body(Any form) {
    if (form.is_void()) error("eval-math got void");
    auto* call = form.try_as<List*>();
    const Any value = call ? apply_operator(call->first.as<Symbol*>(), call->rest) : form;
    return value.is_void() ? make<Nothing>() : value.as<Graphic*>();
}

Graphic* eval_math_top_body(List* forms) {
    if (forms && !forms->rest) return eval_math(forms->first);
    auto* row = make<Hbox>();
    for (Any form : each(forms)) row->append_object(eval_math(form));
    return row;
}

// A lone `value` form gives a graphic of the caller's own, which the formula leaves as it is.
static bool is_own_graphic(List* forms) {
    auto* call = forms && !forms->rest ? forms->first.try_as<List*>() : nullptr;
    return call && call->first == "value"_sym;
}

static Any expand_eqn(List* forms) {
    Graphic* formula = eval_math_top(forms);
    if (!is_own_graphic(forms)) mark_formula(formula);
    return formula;
}

// {define-math {name arguments:list} body...}
static Any expand_define_math(List* definition) {
    List* head = definition ? definition->first.try_as<List*>() : nullptr;
    if (!head) parse_error(nullptr, "Bad define-math form");
    List* put = list_of(infix_dot(), "math-expander-table"_sym, "put"_sym);
    List* expander = cons("lambda"_sym, cons(head->rest, definition->rest));
    return list_of("splice"_sym, list_of(put, list_of("quote"_sym, head->first), expander), "void"_sym);
}

void declare_equation() {
    define_constant("math-expander", type_of<MathExpander*>());
    define_constant(math_expander_table, "math-expander-table", make<SymbolTable>());
    define(eval_math, "eval-math");
    define(eval_math_top, "eval-math-top");
    declare_macro<expand_define_math>("define-math");
    declare_macro<expand_eqn>("eqn");
}

}  // namespace vorn
