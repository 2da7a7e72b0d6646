#include "elaborate/elaborate.h"

#include "runtime/runtime.h"

namespace vorn {

void declare_x86() {
}

}  // namespace vorn
