// Figures with a lit side and a shaded side: the bodies of two methods of GraphicContext.
#pragma once

#include "gui/graphic_context.h"

namespace vorn {

// The styles are `black`, `flat`, `raised`, `ridge` and `groove`; any other is sunken.
void draw_bevel_rect(GraphicContext* gc, int left, int top, int right, int bottom, Symbol* style, int width,
                     FColor* color);

void draw_bevel_triangle(GraphicContext* gc, int x1, int y1, int x2, int y2, int x3, int y3, int width,
                         int swap, Any first_color, Any second_color, Any face_color);

}  // namespace vorn
