#include "kernel/kernel.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_access();
void declare_any_ops();
void declare_buffer();
void declare_clock();
void declare_console_ports();
void declare_context_symbols();
void declare_contexts();
void declare_dynamic();
void declare_error_reporting();
void declare_examiner();
void declare_file_port();
void declare_format();
void declare_hash_table();
void declare_heap_scan();
void declare_http_client();
void declare_http_file();
void declare_intern_types();
void declare_invocation();
void declare_language_threads();
void declare_lists();
void declare_loaded_file();
void declare_local_file();
void declare_name_space();
void declare_network_port();
void declare_object_hash();
void declare_port();
void declare_printer();
void declare_raw_memory_access();
void declare_root_directory();
void declare_shell_command();
void declare_string_buffer();
void declare_texts();
void declare_url();

void declare_kernel() {
    set_source_file("/vorn/kernel/application");
    declare_contexts();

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
    declare_raw_memory_access();

    set_source_file("/vorn/kernel/buffer");
    declare_buffer();

    set_source_file("/vorn/kernel/string-buffer");
    declare_string_buffer();

    set_source_file("/vorn/kernel/intern-types");
    declare_intern_types();

    set_source_file("/vorn/kernel/symbols");
    declare_context_symbols();

    set_source_file("/vorn/kernel/list");
    declare_lists();

    set_source_file("/vorn/kernel/text");
    declare_texts();
    declare_format();

    set_source_file("/vorn/kernel/any-ops");
    declare_any_ops();
    declare_hash_table();

    set_source_file("/vorn/kernel/classes");
    declare_access();
    declare_invocation();
    declare_dynamic();

    set_source_file("/vorn/kernel/time");
    declare_clock();

    set_source_file("/vorn/kernel/threads");
    declare_language_threads();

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
