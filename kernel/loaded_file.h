// What the loader remembers about a file, so that it can tell whether to load it again.
#pragma once

#include "kernel/name_space.h"

namespace vorn {

struct List;

struct LoadedFile : Object {
    LoadedFile* next;
    File* file;
    List* dependencies;  // LoadedFiles, and {File, its modification time} lists; newest first
    Package* package;
    int modified_time;

    INIT(File* file);
    METHOD(modified_since_load, int());
    METHOD(add_dependency, void(Any loaded_file_or_file));
};

// A table whose keys are Files, which are the same key if they name the same thing.
HashTable* make_file_table();

}  // namespace vorn
