// The ports of the debugging tools. They keep nothing back, so what was written survives a crash.
#pragma once

#include "kernel/port.h"
#include "kernel/string_buffer.h"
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

// Every thread writes on the same terminal, so each write of a console port holds this lock. It covers the
// write alone and never code of the program's, so a thread that holds it waits for nobody, and `output` and
// `format` build a line before they take it. The holder may take it again, as it does when a write fails and
// the failure is reported.
extern Lock console_lock;

// A failed write to standard output is an error, whose message could not be read where it failed: from
// then on the messages and the debugger that standard output carried go to standard error. A write to
// another handle fails as host_write fails.
int write_to_console(int handle, std::string_view characters);

// The ports of this file, and the buffered ones on standard output and standard error; not a port of the
// program's own class, whose methods are its own to run.
bool is_console_port(OutputPort* port);

// While there is one thread there is nobody to wait for.
template <class Body>
auto with_console(const Body& body) {
    if (is_only_thread()) return body();
    return with_lock(console_lock, body);
}

// What a thread has begun to write for a console port. It is listed until it is written, so that it reaches
// the console even if the process ends first.
struct PieceInProgress {
    OutputPort* port;
    StringBuffer* buffer;
    PieceInProgress* next;
};

void begin_piece(PieceInProgress* piece);
// Writes the piece with one call of its port, and gives its buffer back to the pool.
void finish_piece(PieceInProgress* piece);
// As the process ends, under the console lock.
void write_pieces_in_progress();

// The body writes to the port it is given, and what it writes reaches the console in one piece, though it
// may run a program's `print` method that waits for another thread: while there are other threads the body
// writes to a buffer, which goes to the port once the body ends, however it ends.
template <class Body>
void writing_whole(OutputPort* port, const Body& body) {
    if (is_only_thread() || !is_console_port(port)) return body(port);
    PieceInProgress piece{port, get_string_buffer(), nullptr};
    begin_piece(&piece);
    try_finally([&] { body(piece.buffer->output); }, [&] { finish_piece(&piece); });
}

}  // namespace vorn
