// The first types. `type` is an instance of itself, a method table is an array whose type is an instance, and
// declaring any class makes bindings, symbols and closures; so these few are put together by hand, just far
// enough to have instances, and are then declared like all others.
#pragma once

#include "runtime/type.h"

namespace vorn {

void bootstrap_kernel_types();
void declare_built_in_types();

// What all types but classes have in common: no instances of their own, no subclasses, `object` as their
// base.
void describe_built_in(Type* type, int immediate_size);

}  // namespace vorn
