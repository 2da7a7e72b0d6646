// Starts the kernel library.
#pragma once

namespace vorn {

void declare_kernel();

}  // namespace vorn
