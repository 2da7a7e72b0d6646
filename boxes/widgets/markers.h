// Small squares that stand on the baseline and grow with the font.
#pragma once

#include "boxes/core/font_graphic.h"

namespace vorn {

struct TextMarker : FontGraphic {
    INIT();
};

// A bullet.
struct ListItemMarker : TextMarker {
    INIT();
};

// A plus sign for the state `contracted`, nothing for `inactive`, and a minus sign for any other.
struct DirExpandMarker : TextMarker {
    Symbol* state;

    INIT(Symbol* state);
};

}  // namespace vorn
