// Typing, deleting, cutting and pasting at a blinking caret. What is written to its port is typed in too.
//
// It is a further base of a graphic that is also a TextProtocol and a SelectableText. That graphic calls
// draw_cursor from `draw`, and blink from `timer`.
#pragma once

#include "boxes/text/selectable_text.h"
#include "kernel/port.h"

namespace vorn {

struct FFont;
struct GraphicContext;

struct EditableText : SelectEventHandler {
    Word timer_event;  // 0 while the caret does not blink
    bool cursor : 1;   // whether it shows just now
    int : 0;
    Base<OutputPort> port;

    INIT(Key<int, "editable?">);
    METHOD(is_editable, int());
    METHOD(draw_cursor, void(GraphicContext* gc, FFont* font));
    METHOD(paste_text, void(Text* text));
    METHOD(cut_text, Text*());  // null if there is nothing that could be cut
    METHOD(stop_cursor, void());
    METHOD(start_cursor, void());
    METHOD(invert_cursor, void());
    METHOD(delete_key, void());
    METHOD(handle_cursor_keys, void(int key));
};

// The `timer` of an editable graphic.
Graphic* blink(Graphic* text_graphic);

}  // namespace vorn
