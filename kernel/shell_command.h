// Running a command line through the host's shell.
#pragma once

#include "kernel/port.h"

namespace vorn {

// Answers the exit status, or 1 if the command cannot be started. Its standard output goes to the port, if
// given.
int HSystemPopen(Text* command, OutputPort* port_or_null);

}  // namespace vorn
