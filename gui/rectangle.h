// Rectangles are wanted at every step of every repaint, so each context keeps a pool of them.
#pragma once

#include "host/contract.h"

namespace vorn {

// The caller frees it. A side that is left out is 0.
PROCEDURE(allocate_rectangle,
          FRect*(Key<int, "left">, Key<int, "top">, Key<int, "right">, Key<int, "bottom">));
FRect* make_rectangle(int left, int top, int right, int bottom);

// The language's `round`: adds a half and truncates.
int round_to_int(float value);

}  // namespace vorn
