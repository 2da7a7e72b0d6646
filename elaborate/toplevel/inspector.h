// The console debugger.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

// Shows the value on the console, and takes commands from standard input until it is told to stop.
Any crawl(Any subject);

}  // namespace vorn
