// What Copy takes from a formula: its pieces in reading order on one line, with the signs that it shows.
//
// Text has eight bits to a character, and the code page lacks most mathematical signs: such a sign is copied
// as its name ("alpha", "<=", "sum"). A box that draws signs of its own (brackets, a fraction's rule, a root)
// copies them as the usual one-line spelling: "(a + b)/2", "x^2", "sqrt(x)", "sum_(k = 1)^n".
#pragma once

#include <string_view>

#include "boxes/core/graphic.h"

namespace vorn {

// The text that a graphic of a formula shows before its pieces, between them and after them. A grouped box's
// pieces, as a fraction's or a script's, are each in parentheses unless it is a single sign, word or number,
// or a box that encloses itself: "1/(n + 1)", "x^(2k)".
struct FormulaSigns {
    std::string_view before;
    std::string_view between;
    std::string_view after;
    bool grouped = false;
};

// Whether Copy reads the graphic as a formula: what `eqn` made, or one of the boxes that formulas are set in.
bool is_formula(const Graphic* graphic);
FormulaSigns signs_of(const Graphic* graphic);
// Whether the graphic is a sign that a column sets its limits around, as a sum's or an integral's.
bool is_large_sign(const Graphic* graphic);

// Marks what `eqn` made, whose row of pieces would otherwise copy as the cells of a table.
void mark_formula(Graphic* graphic);

}  // namespace vorn
