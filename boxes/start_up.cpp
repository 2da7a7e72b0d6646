#include "boxes/start_up.h"

#include "elaborate/elaborate.h"
#include "gui/gui.h"
#include "host/host.h"
#include "kernel/kernel.h"
#include "runtime/runtime.h"

namespace vorn {

void start_system(void* stack_base) {
    start_runtime(stack_base);
    declare_kernel();
    declare_host();
    declare_gui();
    declare_reader();
    declare_scopes();
    declare_nodes();
    declare_x86();
    declare_syntax();
    declare_toplevel();
    start_global_environment();
}

void runtime_main(int, const char* const*) { start_system(__builtin_frame_address(0)); }

}  // namespace vorn
