#include "host/host.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_host() {}

}  // namespace vorn
