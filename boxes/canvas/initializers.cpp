#include "boxes/toolkit.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_boxes_canvas() {
}

void start_boxes_canvas() {
}

}  // namespace vorn
