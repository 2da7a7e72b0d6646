#pragma once

#include <string_view>

namespace vorn {

// A character reference's name, without its ";", and the one or two code points that it stands for.
struct NamedCharacter {
    std::string_view name;
    bool is_legacy;      // also read without the ";"
    int code_points[2];  // the second is 0 for a single character
};

// The character of that name, or null for a name that HTML does not give.
const NamedCharacter* character_named(std::string_view name);

}  // namespace vorn
