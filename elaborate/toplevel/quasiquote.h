// Turns a backquoted template into an expression that builds it, with the parts after a comma evaluated and
// those after ",@" spliced in. Whatever holds no comma is simply quoted.
#pragma once

#include "runtime/any.h"

namespace vorn {

Any expand_quasiquote(Any form);

}  // namespace vorn
