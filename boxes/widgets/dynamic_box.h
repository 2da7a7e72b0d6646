// Shows the value of a Dynamic, and follows its changes. Casting a Dynamic to Graphic makes one.
#pragma once

#include "boxes/core/table.h"

namespace vorn {

struct Dynamic;

struct DynamicBox : Table {
    Graphic* current;
    Dynamic* dval;

    INIT(Dynamic* value, Rest);
};

}  // namespace vorn
