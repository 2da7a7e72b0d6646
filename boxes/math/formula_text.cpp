#include "boxes/math/formula_text.h"

#include <array>

#include "boxes/math/math_boxes.h"
#include "boxes/math/symbol_font.h"
#include "boxes/text/char_graphic.h"

namespace vorn {

// The symbol font puts the Greek letters on the Latin ones; a few are variant forms.
constexpr std::array<std::string_view, 26> small_greek{
    " alpha ", " beta ",  " chi ",     " delta ", " epsilon ", " phi ",     " gamma ", " eta ",   " iota ",
    " phi ",   " kappa ", " lambda ",  " mu ",    " nu ",      " omicron ", " pi ",    " theta ", " rho ",
    " sigma ", " tau ",   " upsilon ", " pi ",    " omega ",   " xi ",      " psi ",   " zeta "};
constexpr std::array<std::string_view, 26> capital_greek{
    " Alpha ", " Beta ",  " Chi ",     " Delta ", " Epsilon ", " Phi ",     " Gamma ", " Eta ",   " Iota ",
    " theta ", " Kappa ", " Lambda ",  " Mu ",    " Nu ",      " Omicron ", " Pi ",    " Theta ", " Rho ",
    " Sigma ", " Tau ",   " Upsilon ", " sigma ", " Omega ",   " Xi ",      " Psi ",   " Zeta "};

// A sign spelt as a word stands apart from the pieces beside it, so the spaces are part of it.
static std::string_view sign_text(int code) {
    using namespace symbol_font;
    static constexpr std::string_view characters =
        " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
    if (code >= 'a' && code <= 'z') return small_greek[code - 'a'];
    if (code >= 'A' && code <= 'Z') return capital_greek[code - 'A'];
    if (code >= ' ' && code <= '~') return characters.substr(code - ' ', 1);
    switch (code) {
        case less_or_equal: return "<=";
        case greater_or_equal: return ">=";
        case times: return "\xD7";
        case divided_by: return "\xF7";
        case not_equal: return "!=";
        case ellipsis: return "\x85";
        case dot: return "\xB7";
        case product: return " prod ";
        case summation: return " sum ";
        case integral.whole: return " integral ";
        case left_bar.whole:
        case right_bar.whole: return "|";
        default: return "?";
    }
}

// A bracket is named by its top piece, which stands for the whole of it.
static std::string_view bracket_text(int top_piece) {
    using namespace symbol_font;
    for (const Bracket& bracket :
         {left_parenthesis, right_parenthesis, left_square_bracket, right_square_bracket, left_brace,
          right_brace, left_bar, right_bar, integral})
        if (bracket.top == top_piece) return sign_text(bracket.whole);
    return sign_text(top_piece);
}

bool is_formula(const Graphic* graphic) {
    return is_a<CharGraphic>(graphic) || is_a<SuperscriptBox>(graphic) || is_a<FractionBox>(graphic) ||
           is_a<OverlineBox>(graphic) || is_a<RootBox>(graphic) || is_a<BracketBox>(graphic) ||
           graphic->get_property_local("formula"_sym).is_true();
}

FormulaSigns signs_of(const Graphic* graphic) {
    if (auto* sign = try_cast<CharGraphic>(graphic))
        return {sign_text(static_cast<unsigned char>(sign->c)), "", ""};
    if (auto* brackets = try_cast<BracketBox>(graphic))
        return {bracket_text(brackets->ltop), "", brackets->rextend ? bracket_text(brackets->rtop) : ""};
    if (is_a<SubscriptBox>(graphic)) return {"_", "", "", true};
    if (is_a<SuperscriptBox>(graphic)) return {"^", "", "", true};
    if (is_a<FractionBox>(graphic)) return {"", "/", "", true};
    if (is_a<RootBox>(graphic)) return {"sqrt(", "", ")"};
    return {};
}

bool is_large_sign(const Graphic* graphic) {
    if (auto* sign = try_cast<CharGraphic>(graphic)) {
        const int code = static_cast<unsigned char>(sign->c);
        return code == symbol_font::summation || code == symbol_font::product;
    }
    return is_a<BracketBox>(graphic);
}

void mark_formula(Graphic* graphic) { graphic->set_property("formula"_key = true); }

}  // namespace vorn
