#include "boxes/toolkit.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_canvas();
void declare_canvas_text();
void declare_drawing_tools();
void declare_selected_box();
void declare_shapes();
void declare_toolbar();

void declare_boxes_canvas() {
    set_source_file("/vorn/boxes/canvas");
    declare_shapes();
    declare_canvas_text();
    declare_toolbar();
    declare_selected_box();
    declare_canvas();
    declare_drawing_tools();
}

void start_boxes_canvas() {}

}  // namespace vorn
