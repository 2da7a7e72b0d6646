// Starts the host layer.
#pragma once

namespace vorn {

void declare_host();

// Once the event classes exist.
void host_init();

}  // namespace vorn
