// Shows the value of a Dynamic, and follows its changes. Casting a Dynamic to Graphic makes one.
#pragma once

#include "boxes/core/table.h"

namespace vorn {

struct Dynamic;

struct DynamicBox : Table {
    Graphic* current;
    Dynamic* dval;
    Graphic* pending;  // made by another thread, until the events' thread shows it

    INIT(Dynamic* value, Rest);
};

}  // namespace vorn
