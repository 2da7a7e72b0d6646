#include "boxes/toolkit.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_boxes_math() {
}

void start_boxes_math() {
}

}  // namespace vorn
