// What the browser asks of the tools.
#pragma once

namespace vorn {

struct View;

// Sets up the tools of the browser windows, as the first is made and before it is shown.
void install_developer_tools(View* browser_view);

}  // namespace vorn
