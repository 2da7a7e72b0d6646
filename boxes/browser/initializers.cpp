#include "boxes/toolkit.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_browser();
void declare_browser_commands();
void declare_browser_window();
void declare_page_source();
void declare_main();
void set_default_logical_names();

void declare_boxes_browser() {
    set_source_file("/vorn/boxes/display");
    declare_browser();
    declare_browser_commands();
    declare_browser_window();
    declare_page_source();
    set_source_file("/vorn/boxes/browser");
    declare_main();
}

void start_boxes_browser() { set_default_logical_names(); }

}  // namespace vorn
