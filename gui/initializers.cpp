#include "gui/gui.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_gui() {}

}  // namespace vorn
