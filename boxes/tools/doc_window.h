// The documentation window. There is at most one; it opens with the first page that is shown, and remembers
// the last few until it is closed.
#pragma once

#include "boxes/core/graphic.h"

namespace vorn {

struct Doc;

// `doc` is the record that the page belongs to, if any. A null page shows nothing.
PROCEDURE(show_doc_window, void(Graphic* page, Key<Doc*, "doc">, Key<View*, "parent-view">));

// Shows the record's own page, unless the record is null.
void show_record(Doc* record);

}  // namespace vorn
