// Feedback that follows the pointer. It is drawn straight on the window, between repaints and in a graphic's
// local coordinates, by inverting pixels: drawing a figure a second time removes it.
#pragma once

#include "boxes/core/graphic.h"

namespace vorn {

// A filled rectangle of the graphic's own size.
PROCEDURE(xor_screen_rect, void(Graphic* graphic, int x, int y));

// Leaves `clip-diff-rect` alone, for a figure that a repaint has already wiped there.
PROCEDURE(rubberband_rectangle,
          void(Graphic* graphic, int left, int top, int right, int bottom, Key<FRect*, "clip-diff-rect">));
PROCEDURE(rubberband_line, void(Graphic* graphic, int x1, int y1, int x2, int y2));

}  // namespace vorn
