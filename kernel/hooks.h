// Every call that the kernel library makes into a higher layer, which stores its functions here when it
// starts.
#pragma once

#include "runtime/array.h"

namespace vorn {

struct FFont;
struct Form;
struct InputPort;

struct KernelHooks {
    // the reader
    Symbol* (*get_filename_content_type)(Text* filename) = [](Text*) -> Symbol* { return nullptr; };
    Form* (*open_file_form)(Text* filename) = nullptr;  // at line 1, column 0
    Form* (*make_http_form)(InputPort* body, Text* source_name) = nullptr;

    // the compiler, which knows the names of a program's own procedures
    Text* (*proc_or_method_name)(Word closure) = nullptr;

    // the error dialog, which shows the user why a thread has ended; the console has been told already
    void (*report_thread_termination)(Any thrown) = [](Any) {};

    // the GUI root
    void (*free_fonts)(FFont* loaded) = [](FFont*) {};  // of a context that is being destroyed
};

constinit inline KernelHooks kernel_hooks;

}  // namespace vorn
