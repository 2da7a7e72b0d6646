#include "boxes/toolkit.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_choose_macros();
void declare_defaults();
void declare_event_handler();
void declare_font_graphic();
void declare_for_macro();
void declare_frame();
void declare_graphic();
void declare_image();
void declare_property_list();
void declare_rectangular_graphic();
void declare_scroll_box();
void declare_scrollbar();
void declare_sort();
void declare_source_buffer();
void declare_table();
void declare_utilities();
void declare_value_graphics();

void declare_boxes_core() {
    set_source_file("/vorn/boxes/stuff");
    declare_utilities();
    declare_choose_macros();
    declare_for_macro();
    set_source_file("/vorn/boxes/sort");
    declare_sort();
    set_source_file("/vorn/boxes/event");
    declare_event_handler();
    set_source_file("/vorn/boxes/property");
    declare_property_list();
    set_source_file("/vorn/boxes/graphic");
    declare_graphic();
    declare_value_graphics();
    declare_rectangular_graphic();
    declare_font_graphic();
    declare_defaults();
    set_source_file("/vorn/boxes/vorn-source");
    declare_source_buffer();
    set_source_file("/vorn/boxes/table");
    declare_table();
    set_source_file("/vorn/boxes/frame");
    declare_frame();
    set_source_file("/vorn/boxes/widgets");
    declare_image();
    set_source_file("/vorn/boxes/scrollbars");
    declare_scrollbar();
    declare_scroll_box();
}

void start_boxes_core() {
}

}  // namespace vorn
