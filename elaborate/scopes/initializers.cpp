#include "elaborate/elaborate.h"
#include "elaborate/scopes/binding_table.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_compile_errors();
void declare_debug_records();
void declare_variables();
void declare_env();
void declare_closed_envs();
void declare_heap_closure_env();
void declare_debugger_stack_env();
void declare_open_envs();
void declare_env_frames();
void declare_fe_state();

void declare_scopes() {
    set_source_file("/vorn/elaborate/util");
    declare_binding_table();

    set_source_file("/vorn/elaborate/node");
    declare_compile_errors();
    declare_debug_records();
    declare_variables();
    declare_env();
    declare_closed_envs();
    declare_heap_closure_env();
    declare_debugger_stack_env();
    declare_open_envs();
    declare_env_frames();
    declare_fe_state();
}

}  // namespace vorn
