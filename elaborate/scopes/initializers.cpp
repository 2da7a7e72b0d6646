#include "elaborate/elaborate.h"

#include "runtime/runtime.h"

namespace vorn {

void declare_scopes() {
}

}  // namespace vorn
