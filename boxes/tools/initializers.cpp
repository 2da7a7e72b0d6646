#include "boxes/toolkit.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_doc_index();
void declare_doc_links();
void declare_doc_pages();
void declare_doc_records();
void declare_doc_search();
void declare_doc_window();
void declare_error_dialog();
void declare_graphical_inspector();
void declare_inspector_window();
void declare_source_viewer();
void declare_stack_browser();
void declare_text_evaluation();
void declare_trace_wrapper();
void declare_tracing();
void declare_user_message();
void install_doc_link_macros();

void declare_boxes_tools() {
    set_source_file("/vorn/boxes/inspector");
    declare_text_evaluation();
    declare_user_message();
    declare_source_viewer();
    declare_stack_browser();
    declare_graphical_inspector();
    declare_inspector_window();
    declare_error_dialog();

    set_source_file("/vorn/boxes/documentation");
    declare_doc_records();
    declare_doc_index();
    declare_doc_pages();
    declare_doc_links();
    declare_doc_window();
    declare_doc_search();

    set_source_file("/vorn/boxes/breakpoint");
    declare_trace_wrapper();
    declare_tracing();
}

void start_boxes_tools() { install_doc_link_macros(); }

}  // namespace vorn
