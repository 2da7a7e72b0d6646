// A document collects the values of a page as it is read, and makes the graphic that the browser shows.
//
// The browser gives every page a DefaultDocument, which {documentstyle Class} replaces. Forms such as
// `section` and `image` work on the current document, which is that of the page being read or shown.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

struct Directory;
struct File;
struct Graphic;
struct HashTable;
struct RasterPage;
struct ScrollBox;
struct SymbolTable;

struct Document : Object {
    Graphic* document_graphic;  // takes the contents
    Graphic* top_level;         // that graphic with whatever surrounds it
    ScrollBox* scroller;
    SymbolTable* tag_table;  // where "#tag" leads
    HashTable* image_table;  // so that a picture is read once

    INIT(Graphic* document_graphic);
    METHOD(set_tag, void(Symbol* tag, Graphic* place));
    METHOD(scroll_to, void(Symbol* tag));
    METHOD(get_vertical_scroll_position, int());
    METHOD(add_elaborated_form, void(Any value));
    METHOD(get_top_level_graphic, Graphic*());  // makes a new one, and keeps it in top_level
    METHOD(top_level_graphic, Graphic*());
    METHOD(finished_document, void(int scroll_position));
    METHOD(complete_anchor, File*(Directory* base, Text* name));
    METHOD(next_section, Graphic*(Vector* title));  // these answer the heading
    METHOD(next_subsection, Graphic*(Vector* title));
    METHOD(next_subsubsection, Graphic*(Vector* title));
};

// Flowing text that scrolls.
struct DefaultDocument : Document {
    RasterPage* page;

    INIT();
};

// Flowing text that fills the window.
struct SlideDocument : Document {
    RasterPage* page;

    INIT();
};

// A bare frame, without headings.
struct PlainDocument : Document {
    INIT();
};

PROCEDURE(get_the_document, Document*());
PROCEDURE(set_the_document, void(Document* document));
PROCEDURE(set_document_properties, void(Rest keywords));

}  // namespace vorn
