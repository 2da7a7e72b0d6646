// A document that numbers its headings and shows a table of contents beside the page.
//
// The headings are gathered into a tree while the page is read, and the table is filled when it ends. A
// heading that skips a level goes under the nearest one that is open.
#pragma once

#include "boxes/documents/document.h"

namespace vorn {

struct Table;

struct DocSection : Object {
    List* children;  // newest first, until the section is closed
    Graphic* place;  // the heading's number, which holds the document as a property
    Graphic* toc_caption;

    INIT(Graphic* place, Graphic* caption);
    METHOD(add_child, void(DocSection* child));
    METHOD(reverse_in_place, void());
};

struct TocDocument : DefaultDocument {
    int section;
    int subsection;
    int subsubsection;
    DocSection* current_section;
    DocSection* current_subsection;
    List* sections;  // newest first
    Table* toc;
    int headings;  // read so far; the contents list no more than a certain number of them

    INIT();
    METHOD(section_number, Text*());
    METHOD(subsection_number, Text*());
    METHOD(subsubsection_number, Text*());
};

}  // namespace vorn
