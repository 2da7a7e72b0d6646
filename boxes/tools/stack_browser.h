// The machine stack of an error, as the inspector shows it.
//
// Variables are read from the stack itself. That is sound because an error is reported, and the inspector
// closed again, before anything unwinds.
#pragma once

#include "boxes/core/graphic.h"

namespace vorn {

struct DebuggerStackFrame;
struct EnvFrame;
struct Inspector;

struct Backtrace : Object {
    List* frames;  // links to the source
    List* names;   // titles, which are links where a frame can be opened

    METHOD(add_frame, void(int number, Text* name, Text* file, int line, int pc, int sp));
    METHOD(reverse, void());

    void add_rows_to(Inspector* inspector) const;
};

struct InspectorStackFrame : Object {
    Text* txt;
    Graphic* link;
    EnvFrame* frame;  // a native frame, an interpreted one where a break stopped, or null
    Vector*
        renamed;  // or only these variables show, each a list of its name and the name that it shows under

    INIT(Text* title, Graphic* link, int pc, int sp);
    METHOD(show_frame, void(Inspector* inspector));
};

// What follows the last "/" of a file's name.
Text* last_component(Text* file);

// The position "file:line" of a frame, which opens the source there.
Graphic* source_link(Text* file, int line);

}  // namespace vorn
