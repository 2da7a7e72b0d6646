// The name space of everything that can be opened: /local//tmp/notes.vorn, /http/host:81/index.html.
//
// A name is resolved one directory at a time. The root holds the two file systems and the logical names; a
// file system, or the directory that a document lies in, turns all the rest of a name into a File.
#pragma once

#include "kernel/port.h"

namespace vorn {

struct Directory;
struct Form;
struct HashTable;

struct Xvalue : Object {
    METHOD(resolve, Xvalue*(Text* path));
};

struct Directory : Xvalue {
    HashTable* table;

    INIT();
    METHOD(get, Xvalue*(Any key));
    METHOD(put, void(Any key, Xvalue* value));
    METHOD(remove, void(Any key));  // the language's `delete`
    METHOD(symlink, void(Any key, Text* link));
};

struct SymLink : Xvalue {
    Directory* dir;  // where a relative link starts
    Text* link;

    INIT(Directory* dir, Text* link);
};

struct File : Xvalue {
    METHOD(equal, int(File* other));
    METHOD(hash, int());
    METHOD(copy, File*(Area* area));
    METHOD(read_open, InputPort*());
    METHOD(vorn_open, Form*());
    METHOD(write_open, OutputPort*());
    METHOD(append_open, OutputPort*());
    METHOD(modified_time, int());
    METHOD(make_anchor, Directory*());  // for the names inside the file; in the context's default area
};

extern Directory* vorn_root_directory;

// For tables whose keys are names: texts count by their characters, anything else by its identity.
int xname_hash(Any key);
int xname_compare(Any a, Any b);

// A name that starts with "/" is resolved from the root, any other from the base. They default to the
// context's root and working directories. The answer is null if the last component names nothing.
PROCEDURE(xresolve, Xvalue*(Text* name, Key<Directory*, "base">, Key<Directory*, "root">));
PROCEDURE(xresolve_filename, File*(Any name_or_file, Key<Directory*, "base">, Key<Directory*, "root">));

InputPort* read_open(Any name_or_file);
OutputPort* write_open(Any name_or_file);
OutputPort* append_open(Any name_or_file);
Form* vorn_open(Any name_or_file);

void set_logical_name(Any key, Text* link);

}  // namespace vorn
