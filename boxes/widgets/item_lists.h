// The lists of a document. Each graphic that is appended starts a new row.
#pragma once

#include "boxes/core/table.h"

namespace vorn {

// `itemize`: a copy of the marker stands before each item.
struct Itemize : Table {
    Graphic* marker;  // may be null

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
    INIT(Key<int, "cell-border-width">, Key<int, "spacing">, Rest);
};

}  // namespace vorn
