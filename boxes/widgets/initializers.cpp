#include "boxes/toolkit.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_actions();
void declare_buttons();
void declare_check_button();
void declare_dynamic_box();
void declare_html_input_box();
void declare_input_box();
void declare_input_widget();
void declare_item_lists();
void declare_list_box();
void declare_markers();
void declare_menu();
void declare_menu_item();
void declare_menu_manager();
void declare_popup();
void declare_radio_buttons();

void declare_boxes_widget_bases() {
    set_source_file("/vorn/boxes/widgets");
    declare_input_widget();
}

void declare_boxes_widgets() {
    set_source_file("/vorn/boxes/widgets");
    declare_actions();
    declare_buttons();
    declare_input_box();
    declare_html_input_box();
    declare_check_button();
    declare_radio_buttons();
    declare_markers();
    declare_item_lists();
    declare_dynamic_box();
    set_source_file("/vorn/boxes/menus");
    declare_menu_manager();
    declare_menu();
    declare_menu_item();
    set_source_file("/vorn/boxes/input");
    declare_list_box();
    declare_popup();
}

}  // namespace vorn
