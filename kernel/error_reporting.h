// Writing on the current context's error output without raising. To raise, see runtime/errors.h.
#pragma once

#include "runtime/array.h"

namespace vorn {

Any format_error_message(Vector* parts);  // "Runtime Error: " and the parts
void system_message(Text* message);

}  // namespace vorn
