// The host's files, under /local/.
#pragma once

#include "kernel/name_space.h"

namespace vorn {

struct LocalFilesystem : Directory {};

// Both initializers keep the text that they are given, and turn its backslashes into slashes.
struct LocalFileDirectory : Directory {
    Text* file;  // empty, or ending in "/"

    INIT(Text* path);
};

struct LocalFile : File {
    Text* file;

    INIT(Text* path);
    METHOD(print, void(OutputPort* port));
};

// A file named on the command line.
File* file_argstring_to_file(Text* argument);

}  // namespace vorn
