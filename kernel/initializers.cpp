#include "kernel/kernel.h"

#include "runtime/runtime.h"

namespace vorn {

void declare_kernel() {
}

}  // namespace vorn
