// The codes of the characters that equations take from the font family "symbol".
#pragma once

namespace vorn::symbol_font {

constexpr int alpha = 97;
constexpr int beta = 98;
constexpr int less_or_equal = 163;
constexpr int greater_or_equal = 179;
constexpr int times = 180;
constexpr int divided_by = 184;
constexpr int not_equal = 185;
constexpr int ellipsis = 188;
constexpr int product = 213;
constexpr int dot = 215;
constexpr int summation = 229;
constexpr int brace_stem = 239;

// A sign that can be built to any height, and the one character that stands for it when it is small.
struct Bracket {
    int top;
    int extension;
    int bottom;
    int whole;
};

constexpr Bracket left_parenthesis{230, 231, 232, '('};
constexpr Bracket right_parenthesis{246, 247, 248, ')'};
constexpr Bracket left_square_bracket{233, 234, 235, '['};
constexpr Bracket right_square_bracket{249, 250, 251, ']'};
constexpr Bracket left_brace{236, 237, 238, '{'};
constexpr Bracket right_brace{252, 253, 254, '}'};
constexpr Bracket left_bar{234, 234, 234, 234};
constexpr Bracket right_bar{250, 250, 250, 250};
constexpr Bracket integral{243, 244, 245, 242};

}  // namespace vorn::symbol_font
