#include "kernel/kernel.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_console_ports();
void declare_error_reporting();
void declare_examiner();
void declare_file_port();
void declare_heap_scan();
void declare_http_client();
void declare_http_file();
void declare_loaded_file();
void declare_local_file();
void declare_name_space();
void declare_network_port();
void declare_object_hash();
void declare_port();
void declare_printer();
void declare_root_directory();
void declare_shell_command();
void declare_url();

void declare_kernel() {
    set_source_file("/vorn/kernel/net");
    declare_port();
    declare_file_port();
    declare_network_port();
    declare_shell_command();

    set_source_file("/vorn/kernel/inspector");
    declare_console_ports();
    declare_printer();
    declare_examiner();
    declare_object_hash();
    declare_error_reporting();
    declare_heap_scan();

    set_source_file("/vorn/elaborate/xname");
    declare_name_space();
    declare_local_file();
    declare_http_file();
    declare_url();
    declare_http_client();
    declare_loaded_file();
    declare_root_directory();
}

}  // namespace vorn
