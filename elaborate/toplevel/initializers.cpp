#include "elaborate/elaborate.h"

#include "runtime/runtime.h"

namespace vorn {

void declare_toplevel() {
}

void start_global_environment() {
}

}  // namespace vorn
