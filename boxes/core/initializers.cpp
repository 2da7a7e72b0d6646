#include "boxes/toolkit.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_boxes_core() {
}

void start_boxes_core() {
}

}  // namespace vorn
