#include "boxes/toolkit.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_boxes_tools() {
}

void start_boxes_tools() {
}

}  // namespace vorn
