// Draws on paper. Graphics go on speaking of pixels, and every coordinate is scaled to the printer's units on
// its way to the host; the origin and the clip rectangle are kept in those units.
#pragma once

#include "gui/graphic_context.h"

namespace vorn {

struct PrinterGraphicContext : GraphicContext {
    INIT(RootFrame* root, float units_per_pixel);
    METHOD(scale, int(int pixels));
};

}  // namespace vorn
