// The colours and settings that the whole toolkit shares.
#pragma once

#include "host/contract.h"

namespace vorn {

inline Global<int> default_font_size;

// Whether a box that has not changed may skip its layout passes.
inline Global<int> layout_short_circuit;

inline Global<FColor*> gray;  // of windows and controls
inline Global<FColor*> black;
inline Global<FColor*> white;
inline Global<FColor*> pc_blue;
inline Global<FColor*> red;
inline Global<FColor*> blue;

}  // namespace vorn
