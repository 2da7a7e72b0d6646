// Rectangles are wanted at every step of every repaint, so each context keeps a pool of them.
#pragma once

#include "host/contract.h"

namespace vorn {

// The caller frees it. A side that is left out is 0.
PROCEDURE(allocate_rectangle,
          FRect*(Key<int, "left">, Key<int, "top">, Key<int, "right">, Key<int, "bottom">));
FRect* make_rectangle(int left, int top, int right, int bottom);
FRect* make_intersection(FRect* a, FRect* b);

// In line, because a repaint asks this of every child of a long page.
inline bool overlaps(const FRect* a, const FRect* b) {
    return a->top < b->bottom && b->top < a->bottom && a->left < b->right && b->left < a->right &&
           a->width() > 0 && a->height() > 0 && b->width() > 0 && b->height() > 0;
}

// The language's `round`: adds a half and truncates.
int round_to_int(float value);

}  // namespace vorn
