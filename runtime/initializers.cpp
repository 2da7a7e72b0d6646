#include "runtime/bootstrap.h"
#include "runtime/collector.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_allocation();
void declare_arguments();
void declare_binding();
void declare_casts();
void declare_class_layout();
void declare_closure();
void declare_debug_info();
void declare_errors();
void declare_files();
void declare_float_math();
void declare_list_class();
void declare_slot_values();
void declare_sockets();
void declare_symbol();
void declare_text_primitives();
void declare_trampoline();
void declare_types();

void start_runtime(void* stack_base) {
    start_allocator();
    adopt_main_thread(stack_base);
    this_thread.system_area = permanent_area;
    bootstrap_kernel_types();
    make_constants();

    set_source_file("/vorn/bin/vorn-main");
    declare_types();
    declare_built_in_types();
    declare_binding();
    declare_debug_info();
    declare_closure();
    declare_symbol();
    declare_list_class();
    declare_arguments();
    declare_errors();
    declare_areas();
    declare_collector();
    declare_allocation();
    declare_casts();
    declare_class_layout();
    declare_trampoline();
    declare_files();
    declare_sockets();
    declare_text_primitives();
    declare_float_math();
    declare_slot_values();
}

}  // namespace vorn
