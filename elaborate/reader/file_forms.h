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
    int received;  // characters, to be held to the length that the server announced

    INIT(InputPort* in, Text* name);
};

// Whether the form is at the end of a reply whose body was shorter than the length that its header announced,
// and has so lost its end on the way. A page's source answers for the reply that it reads.
bool is_cut_short(Form* form);

FileForm* AllocFileForm(Text* name, int line, int column);

// text/html, image/gif or application/vorn.
Symbol* get_filename_content_type(Text* name);

}  // namespace vorn
