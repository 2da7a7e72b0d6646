// Pictures held as arrays of colours.
#pragma once

#include "host/contract.h"

namespace vorn {

// Whether a pixmap, and the host's bitmap of it, can have that size.
bool is_possible_image_size(int width, int height);

}  // namespace vorn
