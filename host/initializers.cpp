#include "host/host.h"
#include "host/window_events.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_application();
void declare_bitmaps();
void declare_controls();
void declare_data_exchange();
void declare_drawing();
void declare_file_dialog();
void declare_host_colors();
void declare_host_fonts();
void declare_host_windows();
void declare_printing();
void declare_registry();
void declare_timers();

void declare_host() {
    set_source_file("/vorn/gui/host");
    declare_host_fonts();
    declare_host_colors();
    declare_drawing();
    declare_bitmaps();
    declare_host_windows();
    declare_printing();
    declare_application();
    declare_timers();
    declare_data_exchange();
    declare_controls();
    declare_file_dialog();
    declare_registry();
}

void host_init() { CVornWnd::make_event_objects(); }

}  // namespace vorn
