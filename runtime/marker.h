// The marking half of a collection: finding everything in one area that can still be reached.
//
// An object's extent comes from its chunk's start bitmap, and every word of it is taken as a possible
// reference. Headers are consulted only for the exceptions (arrays of numbers, and the weak links of symbols
// and types), and are checked before they are believed: a dead object in a root area may name a type that is
// long gone.
#pragma once

#include "runtime/word.h"

namespace vorn {

struct Area;

struct Marking {
    int objects_marked = 0;
    Word bad_object = 0;  // the address of a header that claims an array but names no array type
    Word bad_header = 0;
};

// Sets the area's marks and prunes the weak tables, with all other threads stopped meanwhile.
// The caller holds the area's lock and the allocator's.
Marking mark_live_objects(Area* area);

void install_gc_procs();

}  // namespace vorn
