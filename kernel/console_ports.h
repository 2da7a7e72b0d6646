// The ports of the debugging tools. They keep nothing back, so what was written survives a crash.
#pragma once

#include "kernel/port.h"

namespace vorn {

struct PrimitiveOutputPort : OutputPort {
    int handle;

    INIT(int handle);
};

struct PrimitiveInputPort : InputPort {
    int handle;
    char peek;  // read ahead
    bool has_peeked : 1;
    int : 0;

    INIT(int handle);
};

// Passes characters on, and ends a line that is too long with " ...".
struct TruncatedOutputPort : OutputPort {
    int pos;
    int max;
    OutputPort* port;
    int wrote_dots;

    INIT(OutputPort* port, int width);
    METHOD(real_output_port, OutputPort*());
};

extern PrimitiveOutputPort* debug_output;           // on standard output
extern TruncatedOutputPort* truncated_output_port;  // debug_output, 80 columns wide

}  // namespace vorn
