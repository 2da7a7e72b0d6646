// Modal dialogs. While one waits, the older windows are painted and run their timers, but get no input.
#pragma once

#include "boxes/core/graphic.h"

namespace vorn {

// Shows the graphic in a window centred on the parent, and waits for close_popup. Answers the symbol given to
// that, or `canceled` if the user closes the window. The other arguments are properties of the view.
PROCEDURE(popup, Symbol*(Graphic* contents, Key<View*, "parent-view">, Key<Graphic*, "key-focus">, Rest));
PROCEDURE(close_popup, void(Graphic* in_popup, Symbol* result));

}  // namespace vorn
