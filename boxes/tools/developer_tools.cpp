#include "boxes/tools/developer_tools.h"

#include "boxes/tools/error_dialog.h"
#include "boxes/tools/inspector.h"
#include "boxes/tools/source_viewer.h"

namespace vorn {

void install_developer_tools(View* browser_view) {
    install_inspector(browser_view);
    the_text_editor = allocate<SimpleTextEditor>();
    install_error_dialog();
}

}  // namespace vorn
