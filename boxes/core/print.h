// Printing. The graphic is lent to a view that is as wide as the page and is never shown, laid out there with
// the printer's fonts, and painted one page's height after another.
#pragma once

#include "boxes/core/graphic.h"

namespace vorn {

// The graphic must be in a window. It comes back as its parent's last child.
PROCEDURE(print_graphic, void(Graphic* graphic, Key<int, "landscape?">));

// Marks the whole subtree for layout, without telling anybody.
PROCEDURE(invalidate_object, void(Graphic* graphic));

}  // namespace vorn
