// What is known about the code at an address: its file, class and name.
#pragma once

#include "runtime/method.h"

namespace vorn {

struct ProcDebugInfo : Object {
    Text* fname;
    Symbol* class_name;
    Symbol* method_name;
    int address;
    ProcDebugInfo* next;

    // Both answer -1 where there is no line table.
    METHOD(relative_pc_to_line, int(int pc));
    METHOD(line_to_relative_pc, int(int line));
};

// The permanent records, newest first.
extern ProcDebugInfo* proc_debug_infos;

// Names the file that the records made from now on belong to.
void set_source_file(std::string_view path);
void add_proc_debug_record(Symbol* class_name, Symbol* name, Word code);

// The record of the registered C++ procedure or method whose entry holds that address, or null.
ProcDebugInfo* library_debug_info(Word pc);

}  // namespace vorn
