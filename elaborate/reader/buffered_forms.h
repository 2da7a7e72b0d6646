// Forms over characters in memory, which can go back to an earlier position.
//
// The text of an outermost brace group is copied once, into a StringBufferForm. The groups inside it are
// slaves: windows on the same characters.
#pragma once

#include "elaborate/reader/form.h"

namespace vorn {

struct BufferedForm : Form {
    METHOD(checkpoint, int());
    METHOD(rewind, void(int position));
    METHOD(get_keyword_arg, Form*());  // a leading `name = value`; or null, and nothing is consumed
};

struct StringBufferForm : BufferedForm {
    StringBufferForm* next;
    StringBuffer* buffer;
    int freed;   // recycled while slaves were alive
    int refcnt;  // the slaves that have not been recycled

    INIT(Text* source, int line, int column);
    METHOD(DecrementRefCnt, void());
};

struct SlaveStringBufferForm : BufferedForm {
    SlaveStringBufferForm* next;
    StringBufferForm* parent;
    Text* t;
    int start;
    int end;
    int ptr;

    INIT(Text* t, int start, Text* source, int line, int column);
};

// Reports the position it was given for everything in the text.
struct TextReaderForm : BufferedForm {
    Text* t;
    int ptr;
    int len;

    INIT(Text* t, Key<Text*, "source">, Key<int, "line">, Key<int, "column">);
};

StringBufferForm* AllocStringBufferForm(Text* source, int line, int column);
SlaveStringBufferForm* AllocSlaveStringBufferForm(StringBufferForm* parent, Text* t, int start, Text* source,
                                                  int line, int column);

// Both take the characters that are left in the form.
Text* form_to_text(Form* form);
BufferedForm* form_to_buffered_form(Form* form);

Text* CopyText(Text* text, int start, int end);

}  // namespace vorn
