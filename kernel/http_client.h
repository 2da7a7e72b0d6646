// A minimal HTTP/1.0 client: one GET to a connection, whose end is the end of the body.
#pragma once

#include "kernel/http_file.h"

namespace vorn {

// Follows redirections, and answers the connection at the first character of the body, with the length and
// the type that the server announced. No connection stays open after a failure.
Opened<InputPort> http_get(HttpFile* file);

}  // namespace vorn
