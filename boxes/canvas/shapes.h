// What a drawing is made of. A shape keeps its size in its own properties `width` and `height`, and inherits
// `color` and `line-width`, so its properties are all that need be saved.
#pragma once

#include "boxes/core/rectangular_graphic.h"

namespace vorn {

struct CanvasObject : SimpleGraphic {
    Any fill_color;  // void for the inherited `background`

    INIT(int width, int height, Any fill_color, Rest);
};

struct Rectangle : CanvasObject {
    INIT(Key<int, "width">, Key<int, "height">, Key<Any, "background">, Rest);
};

struct Circle : CanvasObject {
    INIT(Key<int, "width">, Key<int, "height">, Key<Any, "background">, Rest);
};

// Its width and height have signs: they lead from its start to its end.
struct Line : CanvasObject {
    INIT(Key<int, "width">, Key<int, "height">, Rest);
};

}  // namespace vorn
