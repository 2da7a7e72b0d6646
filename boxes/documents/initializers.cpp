#include "boxes/toolkit.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_dialogue_forms();
void declare_layout_forms();
void declare_source_forms();
void declare_table_of_contents();
void declare_text_forms();

void declare_boxes_documents() {
    set_source_file("/vorn/boxes/forms");
    declare_dialogue_forms();
    declare_layout_forms();
    declare_text_forms();
    declare_source_forms();
    set_source_file("/vorn/boxes/document");
    declare_table_of_contents();
}

void start_boxes_documents() {}

}  // namespace vorn
