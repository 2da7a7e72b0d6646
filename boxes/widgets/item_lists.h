// The lists of a document. Each graphic that is appended starts a new row.
//
// The text of an `itemize` or an `enumerate` can be selected with the paragraphs around it: a drag hands the
// same pair of points to each element that lies between its two ends, in reading order, as a paragraph does.
#pragma once

#include "boxes/core/table.h"
#include "boxes/text/selectable_text.h"

namespace vorn {

// `itemize`: a copy of the marker stands before each item.
struct Itemize : Table {
    Graphic* marker;  // may be null
    Graphic* first_selected;
    Graphic* last_selected;
    Base<RasterSelectable> selection;

    INIT(Key<int, "spacing">, Key<Graphic*, "marker">, Rest);
};

// `description`: terms take turns with their explanations, which are indented.
struct Description : Vbox {
    bool header_next : 1;
    int : 0;

    INIT(Rest);
};

// `enumerate`: numbered from 1.
struct Enumerate : Table {
    Graphic* first_selected;
    Graphic* last_selected;
    Base<RasterSelectable> selection;

    INIT(Key<int, "cell-border-width">, Key<int, "spacing">, Rest);
};

}  // namespace vorn
