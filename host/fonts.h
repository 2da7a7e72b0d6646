// Font handles. They are numbers that are never reused, so a stale one is simply no font.
#pragma once

#include "platform/font.h"

namespace vorn {

// Null for a handle that names none.
const platform::Font* font_of(int handle);

// New fonts are sized for the screen, or for the paper while a print job runs.
extern int metrics_units_per_inch;

}  // namespace vorn
