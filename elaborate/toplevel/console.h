// Running without windows: a program from the command line, or forms as they are typed.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

struct OpenEnv;

// The loop and the debugger both read through this one buffer, so that neither swallows the other's input.
extern FileForm* standard_input;

// Loads the file that the first argument names and calls its `main`. Ends the process: with status 1 if
// something was thrown out of either, otherwise 0.
void command_line_application(Array<Text*>* arguments);

PROCEDURE(invoke_main,
          void(OpenEnv* env, Vector* arguments, Key<OutputPort*, "stdout">, Key<OutputPort*, "stderr">));

}  // namespace vorn
