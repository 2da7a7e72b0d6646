// There is one selection of text in the whole program, and the commands of an Edit menu work on its owner.
// Without an owner they do nothing.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

struct RasterSelectable;

inline Global<RasterSelectable*> selection_owner;

PROCEDURE(has_selection, int(RasterSelectable* candidate));
PROCEDURE(grab_selection, void(RasterSelectable* new_owner));  // the previous owner is deselected

PROCEDURE(select_all, void());
PROCEDURE(copy_to_clipboard, void());
PROCEDURE(cut_to_clipboard, void());
PROCEDURE(paste_from_clipboard, void());

}  // namespace vorn
