// Pictures held as arrays of colours.
#pragma once

#include "host/contract.h"

namespace vorn {

// The largest object holds a pixmap's colours, and the host's bitmap of it, so they limit its size.
constexpr int most_pixels = max_object_bytes / word_bytes - 2;
bool is_possible_image_size(int width, int height);

// Says why a picture of that size cannot be had; the text is good until the next call on this thread.
const char* why_image_size_is_impossible(int width, int height);

}  // namespace vorn
