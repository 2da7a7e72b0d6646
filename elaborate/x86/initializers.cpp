#include "elaborate/elaborate.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_encoder();
void declare_operands();
void declare_instructions();
void declare_compiled_code();
void declare_native_debug_info();
void declare_file_state();
void declare_proc_state();
void declare_moves();
void declare_linearize();
void declare_conversions();
void declare_reference_code();
void declare_access_code();
void declare_type_code();
void declare_control_code();
void declare_call_arguments();
void declare_call_code();
void declare_closure_code();
void declare_try_code();
void declare_arithmetic_code();

void declare_x86() {
    set_source_file("/vorn/elaborate/native-code");
    declare_encoder();
    declare_operands();
    declare_instructions();
    declare_compiled_code();

    set_source_file("/vorn/elaborate/node");
    declare_native_debug_info();
    declare_file_state();
    declare_proc_state();
    declare_moves();
    declare_linearize();
    declare_conversions();
    declare_reference_code();
    declare_access_code();
    declare_type_code();
    declare_control_code();
    declare_call_arguments();
    declare_call_code();
    declare_closure_code();

    set_source_file("/vorn/elaborate/try");
    declare_try_code();

    set_source_file("/vorn/elaborate/arith");
    declare_arithmetic_code();
}

}  // namespace vorn
