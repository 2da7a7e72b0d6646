// Buffered ports on file descriptors. Single characters pass through the buffer; texts go around it.
#pragma once

#include "kernel/port.h"

namespace vorn {

struct FileInputPort : InputPort {
    int handle;  // no_handle once closed
    Text* in_buffer;
    int in_len;  // how much of the buffer is valid
    int in_ptr;
    int eof;
    Symbol* content_type;

    INIT(Text* filename, Key<int, "bufsize">);
    METHOD(InitializeIn, Any(int handle, int size));
    METHOD(Refill, void());
};

struct FileOutputPort : OutputPort {
    Text* out_buffer;
    int out_len;  // the buffer's capacity
    int out_ptr;
    int handle;

    INIT(Text* filename, Key<int, "bufsize">);
    METHOD(InitializeOut, Any(int handle, int size));
};

struct FileAppendPort : FileOutputPort {
    INIT(Text* filename, Key<int, "bufsize">);
};

// Flushes at every line feed, and stays open when it is closed.
struct StandardOutputPort : FileOutputPort {
    INIT(int handle, Key<int, "bufsize">);
};

extern StandardOutputPort* standard_output_port;
extern StandardOutputPort* error_output_port;

// The descriptor of the file, or "Open failed on " the file and the host's reason. The mode is that of
// host_open.
int open_or_fail(Text* filename, Text* mode);

int translate_seek(Symbol* origin);

}  // namespace vorn
