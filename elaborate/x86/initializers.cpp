#include "elaborate/elaborate.h"

#include "runtime/runtime.h"

namespace vorn {

void declare_native_debug_info();

void declare_x86() {
    set_source_file("/vorn/elaborate/node");
    declare_native_debug_info();
}

}  // namespace vorn
