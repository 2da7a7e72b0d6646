// Colours, interned in the current context.
#pragma once

#include "host/contract.h"

namespace vorn {

constexpr int FMaxIntensity = 65535;

FColor* FAllocColor(int r, int g, int b);

// A standard name or "#rrggbb"; anything else is black.
FColor* HParseColor(Text* name);

// A colour, the symbol of a name, or void for no colour.
FColor* any_to_color(Any value);

}  // namespace vorn
