#include "boxes/toolkit.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_boxes_documents() {
}

void start_boxes_documents() {
}

}  // namespace vorn
