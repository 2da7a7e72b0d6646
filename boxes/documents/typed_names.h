// The names that a user types where a file is asked for: in the location, Open, Save As and the canvas's
// Embed.
//
// They are those of the name space, and the host's own paths, which lie under /local/: a name whose first
// part is no logical name, and one that starts with ~, which is in the home folder.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

struct File;

// Fails with the message `failure` followed by the name when it names nothing.
File* file_typed_as(Text* name, const char* failure = "Open failed on ");

}  // namespace vorn
