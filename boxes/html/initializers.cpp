#include "boxes/toolkit.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_boxes_html() {
}

void start_boxes_html() {
}

}  // namespace vorn
