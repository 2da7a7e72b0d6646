#include "boxes/toolkit.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_dialogue_forms();
void declare_layout_forms();
void declare_source_forms();
void declare_documents();
void declare_toc_document();
void declare_table_of_contents();
void declare_html_document();
void declare_hyper_link();
void declare_file_box();
void declare_document_types();
void declare_text_forms();

void declare_boxes_documents() {
    set_source_file("/vorn/boxes/forms");
    declare_dialogue_forms();
    declare_layout_forms();
    declare_text_forms();
    declare_source_forms();
    set_source_file("/vorn/boxes/document");
    declare_documents();
    declare_toc_document();
    declare_table_of_contents();
    declare_html_document();
    set_source_file("/vorn/boxes/display");
    declare_hyper_link();
    declare_file_box();
    declare_document_types();
}

void start_boxes_documents() {}

}  // namespace vorn
