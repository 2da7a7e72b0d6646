// The frame that shows one page at a time, and remembers the last few.
//
// Going back reads nothing again: the history keeps each page alive, with its graphic, its document and the
// package that holds its definitions. Only a page that was left before it was complete is read again. A
// graphic finds its browser in the inherited property `browser`.
//
// Events are handled while a page is being read, so any of these methods can run in the middle of load_file.
// A load that finds another context in place of its own stops, and leaves the browser alone.
//
// A page that raises while it is laid out or drawn is reported once, and gives way to a notice; the rest of
// the window goes on.
#pragma once

#include "boxes/core/event_handler.h"
#include "boxes/core/frame.h"

namespace vorn {

struct Directory;
struct Document;
struct File;

struct BrowserContext : Object {
    Graphic* graphic;
    File* initial_file;
    Directory* wdir;  // where the page's relative names start
    Package* package;
    Document* document;

    INIT(Graphic* graphic, Key<File*, "file">);
};

struct Browser : Frame {
    View* view;
    BrowserContext* context;
    Array<BrowserContext*>* history;  // oldest first, then nulls
    int hindex;                       // of the current entry; -1 before the first
    Graphic* k;                       // the frame's one child
    Document* cdoc;
    Type* default_document_type;
    Graphic* failed_to_draw;      // the page, while its last drawing failed
    BrowserContext* unread_page;  // begun during a load, and read once that load has unwound
    bool loading : 1;
    int : 0;
    Base<EventHandler> events;

    INIT(Rest);
    METHOD(set_location_field, void(Text* location));
    METHOD(set_status_field, void(Any status));
    METHOD(set_graphic, void(Graphic* graphic));
    METHOD(set_document, void(Document* document));
    METHOD(load_file, void(File* file, Key<int, "reload?">));
    METHOD(load_file_from_anchor, void(Text* target));  // "name", "name#tag" or "#tag"
    METHOD(install_context, Any(BrowserContext* context));
    METHOD(add_to_history, void(BrowserContext* context));
    METHOD(forward, File*());  // these two answer null at the end of the history
    METHOD(back, File*());
    METHOD(reload, void());
    METHOD(view_source, void());
    METHOD(adorned_browser, Graphic*());  // the frame with its menus and buttons
};

// The browser whose page is being read, or was last.
inline Global<Browser*> the_browser;

// Thrown from a handler into the load that it interrupted, to start that again.
inline Global<Exception*> reload_exception;

// Reads the page begun while another was being read, if the load that was left has not yet unwound to read
// it: the page's own code may have caught what was thrown to unwind it.
void read_unread_page(Browser* browser);

// A browser in a window of its own, with no page yet. Closing the root window ends the program. Another
// thread that asks for one, for a page or for its source, has it made on the windows' thread, and waits.
PROCEDURE(make_browser, Browser*(int unused, Key<int, "root?">));

}  // namespace vorn
