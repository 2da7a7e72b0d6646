#include "boxes/toolkit.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_source_viewer();
void declare_user_message();

void declare_boxes_tools() {
    set_source_file("/vorn/boxes/inspector");
    declare_user_message();
    declare_source_viewer();
}

void start_boxes_tools() {}

}  // namespace vorn
