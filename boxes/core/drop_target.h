// The side of a graphic that takes drops. A subclass says which types it wants and what it does with a value;
// a drag of several things is taken whole or not at all. Points are in the graphic's own coordinates.
#pragma once

#include "host/contract.h"

namespace vorn {

struct DropTarget : Object {
    METHOD(drag_over, int(DataSource* source, int x, int y));  // answers the DropEffects that it allows
    METHOD(drag_enter, void(DataSource* source));
    METHOD(drag_leave, void(DataSource* source));
    METHOD(drop, int(DataSource* source, int x, int y));
    METHOD(will_accept_drop, bool(Type* type, int x, int y));
    METHOD(accept_drop, void(Any data, int x, int y));
};

}  // namespace vorn
