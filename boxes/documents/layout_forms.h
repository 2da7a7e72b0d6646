// Rows, columns, frames and tables, as documents write them. Keywords become properties:
//
//     spaced_vbox(heading, center(ok, cancel), "background"_key = gray);
//     table(row("Name"_text, name), row("Size"_text, size));
#pragma once

#include "boxes/core/frame.h"
#include "boxes/core/table.h"

namespace vorn {

PROCEDURE(hbox, Hbox*(Rest));
PROCEDURE(vbox, Vbox*(Rest));

// The spacing, 5 by default, is the margin as well.
PROCEDURE(spaced_hbox, Hbox*(Key<int, "spacing">, Rest));
PROCEDURE(spaced_vbox, Vbox*(Key<int, "spacing">, Rest));

PROCEDURE(center, Graphic*(Rest));
PROCEDURE(frame, Frame*(Graphic* content, Rest));  // with a black border

PROCEDURE(row, Vector*(Rest cells));
PROCEDURE(table, Table*(Rest rows));
PROCEDURE(layout_table, Table*(Rest rows));  // without borders
PROCEDURE(make_table, Table*(Vector* rows, int bordered));

}  // namespace vorn
