// Starts the host layer.
#pragma once

namespace vorn {

void declare_host();

}  // namespace vorn
