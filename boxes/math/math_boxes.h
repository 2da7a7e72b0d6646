// The boxes that equations are set in. Each places one or two children about its baseline, and draws the
// rules and signs that go with them.
#pragma once

#include "boxes/core/font_graphic.h"

namespace vorn {

// Holds only the script, which it makes smaller than the base. The base stands beside it in a row.
struct SuperscriptBox : FontGraphic {
    Graphic* base;  // if null, the box's own font stands in

    INIT(Graphic* script, Key<Graphic*, "base">);
};

struct SubscriptBox : SuperscriptBox {
    INIT(Graphic* script, Key<Graphic*, "base">);
};

struct FractionBox : FontGraphic {
    int line_y;
    int line_width;
    int mheight;  // of the rule above the baseline

    INIT(Graphic* numerator, Graphic* denominator);
};

struct OverlineBox : FontGraphic {
    int line_width;

    INIT(Graphic* content);
};

struct RootBox : FontGraphic {
    int h_offset;   // the width of the sign
    Graphic* root;  // the index, if any

    INIT(Graphic* index, Graphic* body);
};

// Brackets as tall as the content: one character of that size while it is low, and pieces beyond that.
struct BracketBox : FontGraphic {
    int ltop;
    int lextend;
    int lbottom;
    int rtop;
    int rextend;  // 0 for no right bracket
    int rbottom;
    int h_offset;  // the width of one bracket
    int use_single;

    INIT(int ltop, int lextend, int lbottom, int rtop, int rextend, int rbottom, Rest content);
    METHOD(draw_bracket, void(GraphicContext* gc, int x, int top, int extension, int bottom));
};

inline int first_line_height(const Graphic* graphic) {
    return graphic->min_f_ascent + graphic->min_f_descent;
}

// For a box whose width depends on the height of its child, and which so cannot wait for the second pass.
inline void lay_out_at_min_width(Graphic* child) {
    child->graphic_request_width();
    child->graphic_set_width(child->graphic_min_width);
}

}  // namespace vorn
