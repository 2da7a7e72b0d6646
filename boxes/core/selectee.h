// The side of a graphic that can be selected, and of one that can also be dragged.
//
// A press selects it alone, and a press with Control adds it to the selection or takes it out. The selection
// belongs to the nearest DragContainer, from the graphic itself upwards.
#pragma once

#include "boxes/core/event_handler.h"
#include "boxes/core/frame.h"

namespace vorn {

struct DataSourceFormatLocal;
struct DragContainer;

struct Selectee : EventHandler {
    bool is_selected : 1;
    bool invisible_to_select_all : 1;
    int : 0;
    DataSourceFormatLocal* exported_data_formats;  // newest first, and the first is the default

    INIT();
    METHOD(select, void());
    METHOD(on_select, void());
    METHOD(on_delete, void());
    METHOD(deselect, void());
    METHOD(on_deselect, void());
    METHOD(find_container, DragContainer*());
    METHOD(reparent, void(Graphic* new_parent));  // and selects it there
    METHOD(set_exports, void());                  // by default it offers just itself
    METHOD(export_as, Any(Type* type, Proc<Any(Any)>* convert));
};

// What follows the pointer in place of a dragee. It is never the graphic under the pointer.
struct DragImage : Frame {
    int x_mouse_offset;  // of the dragee's corner from the pointer
    int y_mouse_offset;
    int old_x;  // where the pointer was when the outline was drawn
    int old_y;
    bool initial_drag : 1;  // no outline is on the screen
    int : 0;

    INIT(Graphic* image, int x_mouse_offset, int y_mouse_offset);
};

struct Dragee : Selectee {
    DragImage* drag_image;  // during a drag
    bool xor_drag : 1;      // an outline is shown, not the image
    int : 0;

    INIT();
    METHOD(can_drag, bool(int local_x, int local_y));
    METHOD(get_mouse_offset, Values<int, int>());
    METHOD(get_drag_image, Graphic*());  // by default asks for an outline
};

}  // namespace vorn
