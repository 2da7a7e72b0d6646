// Pictures of graphics. A graphic paints into a bitmap through a window that is never shown, and is left as
// it was found, whether or not it is on the screen.
#pragma once

#include "boxes/core/graphic.h"

namespace vorn {

PROCEDURE(render_bitmap, HostBitmap*(Graphic* graphic, Key<float, "scale">));

// Shows the picture, at half size by default, in a window of its own.
PROCEDURE(snapshot, void(Graphic* graphic, Key<float, "scale">));

}  // namespace vorn
