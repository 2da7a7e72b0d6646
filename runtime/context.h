// A context is the world that one program runs in, shared by the threads that it starts. Most of what it
// holds belongs to higher layers; it is declared here because the collector prunes its weak tables.
#pragma once

#include "runtime/symbol.h"
#include "runtime/type.h"

namespace vorn {

struct AnyBufferForm;
struct Buffer;
struct Directory;
struct FColor;
struct FFont;
struct FileForm;
struct FRect;
struct HashTable;
struct ListForm;
struct SlaveStringBufferForm;
struct StringBuffer;
struct StringBufferForm;

struct Context : Object {
    Context* next;  // among the retired ones
    Area* default_area;
    Types* interned_types;
    SymbolBuckets* interned_symbols;
    Package* package;
    Directory* working_directory;
    Directory* root_directory;
    HashTable* loaded_files;
    Array<Buffer*>* buffers;
    OutputPort* standard_output;
    OutputPort* error_output;
    Proc<Any()>* error_handler;
    Array<Word>* object_hash_table;  // {type, value} pairs, as words so that they keep nothing alive
    int object_hash_count;
    Array<StringBuffer*>* string_buffers;
    FRect* free_rectangles;
    FFont* loaded_fonts;
    FColor* allocated_colors;
    FileForm* free_file_forms;
    StringBufferForm* free_string_buffer_forms;
    SlaveStringBufferForm* free_slave_string_buffer_forms;
    AnyBufferForm* free_any_buffer_forms;
    ListForm* free_list_forms;
};

}  // namespace vorn
