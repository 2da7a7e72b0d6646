// A line for the user, in a dialogue that waits until it is closed.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

PROCEDURE(user_message, void(Text* message));

}  // namespace vorn
