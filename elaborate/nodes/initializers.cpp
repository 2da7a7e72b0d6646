#include "elaborate/elaborate.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_node();
void declare_result_types();
void declare_reference_nodes();
void declare_access_nodes();
void declare_control_nodes();
void declare_type_nodes();
void declare_closure_node();
void declare_entry_stubs();
void declare_run_call();
void declare_call_nodes();
void declare_allocation_nodes();
void declare_try_nodes();
void declare_arithmetic_nodes();

void declare_nodes() {
    set_source_file("/vorn/elaborate/node");
    declare_node();
    declare_result_types();
    declare_reference_nodes();
    declare_access_nodes();
    declare_control_nodes();
    declare_type_nodes();
    declare_closure_node();
    declare_entry_stubs();

    set_source_file("/vorn/elaborate/call-node");
    declare_run_call();
    declare_call_nodes();
    declare_allocation_nodes();

    set_source_file("/vorn/elaborate/try");
    declare_try_nodes();

    set_source_file("/vorn/elaborate/arith");
    declare_arithmetic_nodes();
}

}  // namespace vorn
