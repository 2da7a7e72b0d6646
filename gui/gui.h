// Starts the root of the graphical interface.
#pragma once

namespace vorn {

void declare_gui();

}  // namespace vorn
