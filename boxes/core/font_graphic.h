// A box that draws with the font that its inherited properties select.
//
// A change of those properties asks for a new layout but leaves `font` alone, so a subclass calls cache_font
// whenever it measures.
#pragma once

#include "boxes/core/rectangular_graphic.h"
#include "gui/font.h"

namespace vorn {

struct FontGraphic : RectangularGraphic {
    FFont* font;

    INIT(Rest);
    METHOD(cache_font, FFont*());
    METHOD(get_font, FFont*(Key<Any, "family">, Key<Any, "bold">, Key<Any, "italic">, Key<Any, "pointsize">));
    METHOD(font_line_width, int());  // of underlines and rules
};

// The font that the inherited properties select, for a graphic of any class.
PROCEDURE(get_font, FFont*(Graphic* graphic));

int rule_thickness(const FFont* font);

// Whether a change of that property selects another font.
bool is_font_property(Symbol* name);

}  // namespace vorn
