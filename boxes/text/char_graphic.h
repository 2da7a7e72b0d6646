// One character of the symbol font: a Greek letter or a mathematical sign.
#pragma once

#include "boxes/core/font_graphic.h"

namespace vorn {

struct CharGraphic : FontGraphic {
    char c;
    FFont* sfont;

    INIT(char character, Rest);
};

}  // namespace vorn
