#include "boxes/toolkit.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_choose_macros();
void declare_data_sources();
void declare_defaults();
void declare_drag_container();
void declare_drop_target();
void declare_event_handler();
void declare_font_graphic();
void declare_for_macro();
void declare_frame();
void declare_graphic();
void declare_gui_manager();
void declare_image();
void declare_print();
void declare_printer_graphic_context();
void declare_property_list();
void declare_rectangular_graphic();
void declare_rubber_bands();
void declare_scroll_box();
void declare_scrollbar();
void declare_selectee();
void declare_selection_owner();
void declare_set();
void declare_settings();
void declare_snapshot();
void declare_sort();
void declare_source_buffer();
void declare_table();
void declare_utilities();
void declare_value_graphics();
void declare_view();
void declare_view_procedures();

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
    declare_snapshot();
    set_source_file("/vorn/boxes/dragdrop");
    declare_set();
    declare_drag_container();
    declare_data_sources();
    declare_selectee();
    declare_drop_target();
    set_source_file("/vorn/boxes/view");
    declare_view();
    declare_view_procedures();
    declare_rubber_bands();
    declare_settings();
    declare_selection_owner();
    set_source_file("/vorn/boxes/gm");
    declare_gui_manager();
    set_source_file("/vorn/boxes/print");
    declare_print();
    declare_printer_graphic_context();
    set_source_file("/vorn/boxes/scrollbars");
    declare_scrollbar();
    declare_scroll_box();
}

}  // namespace vorn
