#include "boxes/toolkit.h"
#include "runtime/runtime.h"

namespace vorn {

void declare_char_graphic();
void declare_edit_verbatim();
void declare_editable_text();
void declare_raster_box();
void declare_raster_text();
void declare_selectable_text();
void declare_separators();
void declare_simple_text();
void declare_text_fields();
void declare_verbatim();

void declare_boxes_text() {
    set_source_file("/vorn/boxes/graphic");
    declare_simple_text();
    declare_selectable_text();
    declare_editable_text();
    set_source_file("/vorn/boxes/raster");
    declare_raster_text();
    declare_raster_box();
    declare_separators();
    set_source_file("/vorn/boxes/text");
    declare_char_graphic();
    declare_verbatim();
    declare_edit_verbatim();
    declare_text_fields();
}

}  // namespace vorn
