#include "gui/gui.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_bevels();
void declare_color();
void declare_data_source();
void declare_events();
void declare_font();
void declare_gif_reader();
void declare_graphic_context();
void declare_pixmap();
void declare_rectangle();
void declare_root_frame();

void declare_gui() {
    set_source_file("/vorn/gui/root");
    declare_rectangle();
    declare_font();
    declare_color();
    declare_pixmap();
    declare_gif_reader();
    declare_events();
    declare_root_frame();
    declare_graphic_context();
    declare_bevels();
    declare_data_source();
}

}  // namespace vorn
