#include "boxes/toolkit.h"

#include "elaborate/syntax/no_method.h"
#include "elaborate/toplevel/global_environment.h"

namespace vorn {

static void declare_folders() {
    declare_boxes_core();
    declare_boxes_widget_bases();
    declare_boxes_text();
    declare_boxes_widgets();
    declare_boxes_documents();
    declare_boxes_html();
    declare_boxes_math();
    declare_boxes_canvas();
    declare_boxes_tools();
    declare_boxes_browser();
}

static void start_folders() {
    start_boxes_documents();
    start_boxes_html();
    start_boxes_math();
    start_boxes_canvas();
    start_boxes_tools();
    start_boxes_browser();
}

void start_toolkit() {
    Registrar::abstract_body = no_method_closure();
    declare_folders();
    adopt_declared_globals();
    start_folders();
    adopt_declared_globals();  // a macro brings its expander with it
}

}  // namespace vorn
