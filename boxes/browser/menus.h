// The browser's menu bar.
#pragma once

#include "boxes/browser/browser.h"

namespace vorn {

Graphic* browser_menu_bar(Browser* browser, Action* toggle_buttons, Action* toggle_location);

}  // namespace vorn
