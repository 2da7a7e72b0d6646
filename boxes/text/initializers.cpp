#include "boxes/toolkit.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_boxes_text() {
}

void start_boxes_text() {
}

}  // namespace vorn
