// Forms over data that has been parsed already. The compiler consumes only forms, so whatever a macro or a
// program builds is presented as one again. They have no characters.
#pragma once

#include "elaborate/reader/form.h"
#include "runtime/list.h"

namespace vorn {

struct Buffer;

// What the reader makes of a quote mark or an infix operator.
struct AnyBufferForm : Form {
    AnyBufferForm* next;
    Buffer* buffer;
    int ptr;

    INIT(Text* source, int line, int column);
    METHOD(Put, void(Any));
};

// A list cell that remembers where its element was read.
struct ListAsForm : List {
    Text* source;
    int line;

    INIT(Any first, List* rest, Text* source, int line);
};

// Hands out nested lists as nested forms, and a void element as the empty form.
struct ListForm : Form {
    ListForm* next;
    List* l;

    INIT(List* l, Text* source, int line);
};

struct EmptyFormClass : Form {};

// Values with a position. Those that are thunks are called each time they are read.
struct Source : Object {
    Text* source;
    int line;
    List* l;

    INIT(Text* source, int line, Rest values);
    METHOD(as_form, Form*());
};

struct SourceForm : Form {
    List* l;

    INIT(Text* source, int line, List* l);
};

AnyBufferForm* AllocAnyBufferForm(Text* source, int line, int column);
ListForm* AllocListForm(List* list, Text* source, int line);

}  // namespace vorn
