// What nearly every file of the library needs.
#pragma once

#include "runtime/allocation.h"
#include "runtime/area.h"
#include "runtime/context.h"
#include "runtime/declare.h"
#include "runtime/errors.h"
#include "runtime/list.h"
#include "runtime/symbol.h"
#include "runtime/thread.h"

namespace vorn {

// Builds the object model from nothing and registers the run time's own classes and primitives.
void start_runtime(void* stack_base);

}  // namespace vorn
