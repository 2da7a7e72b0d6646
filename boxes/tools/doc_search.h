// Searching the documentation. Two searches are local: for bound names, and for one record. The other two ask
// the server behind the logical name `vorn-server`, which answers with a document.
#pragma once

#include "boxes/core/graphic.h"

namespace vorn {

// The submenu of all four. Its questions appear over the view, which may be null.
PROCEDURE(doc_search_menu, Graphic*(View* parent));

}  // namespace vorn
