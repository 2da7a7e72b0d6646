// What each mode of the toolbar does with a drag on a canvas.
#pragma once

#include "boxes/canvas/canvas.h"

namespace vorn {

// Sets the canvas's drag and release actions. A mode that is not known changes neither.
void take_up_tool(EditCanvas* canvas, Any mode);

// Draws the rectangle from the start of the drag to its current point, or takes it away again.
void toggle_rectangle_outline(EditCanvas* canvas, Graphic* surface);

}  // namespace vorn
