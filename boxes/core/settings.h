// Texts and rectangles that are kept from one run to the next. Nothing is kept under a null or empty name.
#pragma once

#include "host/contract.h"

namespace vorn {

PROCEDURE(make_full_key, Text*(Text* name));
PROCEDURE(add_to_registry, void(Text* name, Text* value, Key<int, "user">));
PROCEDURE(get_from_registry, Text*(Text* name));

// Both readers answer false, and leave the rectangle as it is, unless they find four integers.
PROCEDURE(add_rect_to_registry, void(Text* name, FRect* rectangle));
PROCEDURE(get_rect_from_registry, bool(Text* name, FRect* rectangle));
PROCEDURE(parse_rectangle, bool(Text* text, FRect* rectangle));

}  // namespace vorn
