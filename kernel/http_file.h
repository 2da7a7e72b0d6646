// Files on HTTP servers, under /http/.
#pragma once

#include "kernel/name_space.h"

namespace vorn {

constexpr int default_http_port = 80;

struct HttpFilesystem : Directory {};

struct HttpDirectory : Directory {
    Text* host;
    int port;
    Text* file;

    INIT(Text* host, Text* path, Key<int, "port">);
};

struct HttpFile : File {
    Text* host;
    int port;
    Text* file;  // starts with "/"

    INIT(Text* host, Text* path, Key<int, "port">);
    METHOD(print, void(OutputPort* port));
};

// A redirection can lead to any host. Whoever decides whether to trust the content must look at `origin`, the
// file that it really came from, rather than at the file that was asked for.
template <class Stream>
struct Opened {
    Stream* stream;
    File* origin;
};

// read-open and vorn-open of any file.
Opened<InputPort> read_open_with_origin(File* file);
Opened<Form> vorn_open_with_origin(File* file);

}  // namespace vorn
