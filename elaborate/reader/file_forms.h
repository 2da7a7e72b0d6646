// Forms over a local file, standard input, or the body of an HTTP reply.
#pragma once

#include "elaborate/reader/form.h"

namespace vorn {

constexpr int FileFormBufferSize = 4096;

struct FileForm : Form {
    FileForm* next;
    Text* buffer;
    int len;
    int ptr;
    int fileid;  // -1 once closed
    int eof;

    INIT(Text* name, int line, int column, Key<int, "stdin">);
    METHOD(Refill, void());
};

struct HttpForm : Form {
    InputPort* in;

    INIT(InputPort* in, Text* name);
};

FileForm* AllocFileForm(Text* name, int line, int column);

// text/html, image/gif or application/vorn.
Symbol* get_filename_content_type(Text* name);

}  // namespace vorn
