// What the browser asks of the tools.
#pragma once

namespace vorn {

struct View;

// Sets up the tools that belong to a new browser window, before it is shown.
void install_developer_tools(View* browser_view);

}  // namespace vorn
