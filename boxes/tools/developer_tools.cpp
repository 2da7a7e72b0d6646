#include "boxes/tools/developer_tools.h"

#include "boxes/tools/source_viewer.h"

namespace vorn {

void install_developer_tools(View*) { the_text_editor = allocate<SimpleTextEditor>(); }

}  // namespace vorn
