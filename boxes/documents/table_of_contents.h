// The pane that lists a document's sections. A click on a caption scrolls the page to its heading, and one on
// the marker before it unfolds or folds the level below. A caption that the pane cuts off shows in full, in a
// window of its own, while the pointer is on it.
#pragma once

#include "boxes/core/table.h"

namespace vorn {

// Adds a row to the table for each DocSection, and answers the table.
PROCEDURE(make_toc, Graphic*(Table* table, List* sections));

}  // namespace vorn
