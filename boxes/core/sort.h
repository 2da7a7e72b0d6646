// Merge sort for lists. It is not stable.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

// Whether the first goes before the second.
using Comparator = Proc<int(Any, Any)>;

PROCEDURE(sort_list, List*(List* list, Comparator* precedes));
PROCEDURE(sort_list_in_place, List*(List* list, Comparator* precedes));  // answers the new first cell

}  // namespace vorn
