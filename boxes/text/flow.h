// What the layout passes of a run of words and of a paragraph begin with.
#pragma once

#include "boxes/core/defaults.h"
#include "boxes/core/graphic.h"

namespace vorn {

inline bool can_skip_layout(const Graphic* graphic) { return graphic->layout_valid && layout_short_circuit; }

// The graphic's property `nobreak`, which the paragraph that lays it out has read already where it inherits
// it from there (raster_box.cpp).
bool nobreak_of(const Graphic* graphic);

// Forgets the old lines and takes the new place. Answers false, and does neither, if the old lines still
// hold.
inline bool start_flow(Graphic* graphic, int width, int f_offset) {
    if (can_skip_layout(graphic) && graphic->graphic_width == width && graphic->f_offset == f_offset)
        return false;
    graphic->layout_valid = false;
    graphic->graphic_clear_vertical_parameters();
    graphic->graphic_width = width;
    graphic->f_offset = f_offset;
    return true;
}

}  // namespace vorn
