#include "boxes/toolkit.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_main();

void declare_boxes_browser() {
    declare_main();
}

void start_boxes_browser() {
}

}  // namespace vorn
