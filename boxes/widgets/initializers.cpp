#include "boxes/toolkit.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_boxes_widgets() {
}

void start_boxes_widgets() {
}

}  // namespace vorn
