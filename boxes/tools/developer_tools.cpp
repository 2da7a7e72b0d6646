#include "boxes/tools/developer_tools.h"

#include "boxes/tools/error_dialog.h"
#include "boxes/tools/inspector.h"
#include "boxes/tools/source_viewer.h"

namespace vorn {

// Once, for the first browser: the tools serve every browser of the process, and a hidden inspector window
// made for each would outlive the browsers that closed.
void install_developer_tools(View* browser_view) {
    if (inspector) return;
    install_inspector(browser_view);
    the_text_editor = allocate<SimpleTextEditor>();
    install_error_dialog();
}

}  // namespace vorn
