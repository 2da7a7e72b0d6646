// The operators that equations start out with.

#include "boxes/documents/layout_forms.h"
#include "boxes/documents/source_forms.h"
#include "boxes/math/equation.h"
#include "boxes/math/math_boxes.h"
#include "boxes/math/symbol_font.h"
#include "boxes/text/char_graphic.h"
#include "kernel/lists.h"
#include "kernel/symbols.h"

namespace vorn {

using symbol_font::Bracket;

PROCEDURE(greek_char, Graphic*(int code));
PROCEDURE(define_greek, void(Symbol* name, int code));
PROCEDURE(simple_math_binop, Graphic*(char sign, List* operands));
PROCEDURE(fill_integral_box, Graphic*(Graphic* column, Rest parts));
PROCEDURE(integral_like_box, Graphic*(int top, int extension, int bottom, List* arguments));
PROCEDURE(sigma_like_box, Graphic*(int sign, List* arguments));

[[noreturn]] static void bad_form() { error("Bad eqn form"); }

static Graphic* operand(List* arguments, int index = 0) {
    if (index >= list_length(arguments)) bad_form();
    return eval_math(nth(arguments, index));
}

Graphic* greek_char_body(int code) {
    return make<CharGraphic>(static_cast<char>(code), "font-family"_key = "symbol"_text);
}

Graphic* simple_math_binop_body(char sign, List* operands) {
    auto* row = make<Hbox>(operand(operands));
    for (Any next : each(operands->rest)) {
        row->append_object(obj_to_graphic(' '));
        row->append_object(greek_char(sign));
        row->append_object(obj_to_graphic(' '));
        row->append_object(eval_math(next));
    }
    return row;
}

// Integrals, sums and products

namespace {

// {sum sub = lower sup = upper body}, in which either limit may be left out.
struct LimitedForm {
    Graphic* upper = nullptr;
    Graphic* lower = nullptr;
    Graphic* body;

    explicit LimitedForm(List* arguments) {
        const auto [keywords, others] = macro_split_keywords(arguments);
        if (list_length(others) != 1) bad_form();
        for (Any keyword : each(keywords)) take_limit(keyword.as<List*>());
        body = eval_math(others->first);
    }

    void take_limit(List* name_and_form) {
        const Any name = car(name_and_form);
        if (name != "sup"_sym && name != "sub"_sym) bad_form();
        Graphic* limit = operand(name_and_form, 1);
        limit->set_property("font-scale"_key = 0.7f);
        (name == "sup"_sym ? upper : lower) = limit;
    }
};

}  // namespace

Graphic* fill_integral_box_body(Graphic* column, Rest parts) {
    for (Any part : parts)
        if (!part.is_void()) column->append_object(child_from(part));
    return column;
}

Graphic* integral_like_box_body(int top, int extension, int bottom, List* arguments) {
    const LimitedForm form(arguments);
    return fill_integral_box(make<Vbox>("valign"_key = "center"_sym), form.upper,
                             make<BracketBox>(top, extension, bottom, 0, 0, 0, form.body), form.lower);
}

Graphic* sigma_like_box_body(int code, List* arguments) {
    const LimitedForm form(arguments);
    const auto centred = "valign"_key = "center"_sym;
    form.body->set_property(centred);
    auto* sign = make<CharGraphic>(static_cast<char>(code), "font-scale"_key = 1.5f, centred);
    auto* column = make<Vbox>("cell-halign"_key = "center"_sym, centred);
    return make<Hbox>(fill_integral_box(column, form.upper, sign, form.lower), form.body);
}

// The table

template <class ScriptBox>
static Graphic* with_script(List* arguments) {
    Graphic* script = operand(arguments, 1);
    Graphic* base = operand(arguments, 0);
    return make<Hbox>(base, make<ScriptBox>(script, "base"_key = base));
}

static Graphic* fraction(List* arguments) {
    Graphic* numerator = operand(arguments, 0);
    return make<FractionBox>(numerator, operand(arguments, 1));
}

static Graphic* side_by_side(List* arguments) {
    auto* row = make<Hbox>("spacing"_key = 2);
    for (Any form : each(arguments)) row->append_object(eval_math(form));
    return row;
}

template <class Build>
static void define_operator(Symbol* name, Build build) {
    MathExpander* expander = closure([=](List* arguments) -> Any { return build(arguments); });
    math_expander_table->put(name, expander);
}

void define_greek_body(Symbol* name, int code) {
    define_operator(name, [=](List*) { return greek_char(code); });
}

static void define_infix(Symbol* name, int sign) {
    define_operator(name,
                    [=](List* operands) { return simple_math_binop(static_cast<char>(sign), operands); });
}

static void define_brackets(Symbol* name, Bracket left, Bracket right) {
    define_operator(name, [=](List* arguments) {
        return make<BracketBox>(left.top, left.extension, left.bottom, right.top, right.extension,
                                right.bottom, operand(arguments));
    });
}

static void define_sigma_like(Symbol* name, int sign) {
    define_operator(name, [=](List* arguments) { return sigma_like_box(sign, arguments); });
}

void declare_math_operators() {
    define(greek_char, "greek-char");
    define(define_greek, "define-greek");
    define(simple_math_binop, "simple-math-binop");
    define(fill_integral_box, "fill-integral-box");
    define(integral_like_box, "integral-like-box");
    define(sigma_like_box, "sigma-like-box");
}

void enter_math_operators() {
    using namespace symbol_font;
    define_greek("alpha"_sym, alpha);
    define_greek("beta"_sym, beta);
    define_operator("sup"_sym, with_script<SuperscriptBox>);
    define_operator("sub"_sym, with_script<SubscriptBox>);
    define_operator("frac"_sym, fraction);
    define_operator("overline"_sym, [](List* arguments) { return make<OverlineBox>(operand(arguments)); });
    define_operator("parens"_sym, [](List* arguments) { return hbox('(', operand(arguments), ')'); });
    define_operator("adj"_sym, side_by_side);
    define_infix("seq"_sym, ',');
    define_infix("+"_sym, '+');
    define_infix("-"_sym, '-');
    define_infix("/"_sym, '/');
    define_infix("="_sym, '=');
    define_infix("<"_sym, '<');
    define_infix(">"_sym, '>');
    define_infix("times"_sym, times);
    define_infix("div"_sym, divided_by);
    define_infix("leq"_sym, less_or_equal);
    define_infix("geq"_sym, greater_or_equal);
    define_infix("neq"_sym, not_equal);
    define_infix("cdot"_sym, dot);
    define_greek("ldots"_sym, ellipsis);
    define_brackets("square-brackets"_sym, left_square_bracket, right_square_bracket);
    define_brackets("round-brackets"_sym, left_parenthesis, right_parenthesis);
    define_brackets("brace-brackets"_sym, left_brace, right_brace);
    define_brackets("vertical-bars"_sym, left_bar, right_bar);
    define_operator("sqrt"_sym, [](List* arguments) { return make<RootBox>(nullptr, operand(arguments)); });
    define_operator("integral"_sym, [](List* arguments) {
        return integral_like_box(integral.top, integral.extension, integral.bottom, arguments);
    });
    define_sigma_like("sum"_sym, summation);
    define_sigma_like("prod"_sym, product);
}

}  // namespace vorn
