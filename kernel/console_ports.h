// The ports of the debugging tools. They keep nothing back, so what was written survives a crash.
#pragma once

#include "kernel/port.h"
#include "runtime/thread.h"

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

// Every thread writes on the same terminal, so each write of a console port holds this lock, and so do
// `output` and `format` for a whole line there. The holder may take it again, as it does when an error is
// reported in the middle of a line. While it is held the thread may allocate, and so collect; the collector
// only tries it.
extern Lock console_lock;

// The ports of this file, and the buffered ones on standard output and standard error.
bool is_console_port(OutputPort* port);

// While there is one thread there is nobody to wait for.
template <class Body>
auto with_console(const Body& body) {
    if (is_only_thread()) return body();
    return with_lock(console_lock, body);
}

// The body writes on the port, and no other thread writes on the console meanwhile.
template <class Body>
auto writing_whole(OutputPort* port, const Body& body) {
    if (!is_console_port(port)) return body();
    return with_console(body);
}

}  // namespace vorn
