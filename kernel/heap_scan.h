// For someone who is debugging the allocator.
#pragma once

namespace vorn {

struct Area;

// Lists the area's chunks, newest first, and the objects in each, on debug_output. Big objects are left out.
void scan_area(Area* area);

}  // namespace vorn
