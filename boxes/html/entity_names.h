#pragma once

#include <string_view>

namespace vorn {

// The code point of a character reference's name, or -1 for a name that HTML does not give.
int code_point_named(std::string_view name);

}  // namespace vorn
