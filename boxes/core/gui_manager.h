// Sees the pointer and key events of every window before any graphic does, and makes gestures of them: it
// tells a double click from two presses, and runs drags. A handler answers true if it has used the event up.
//
// A press arms it, and the first motion beyond `drag-hysteresis` asks the container whether its selection may
// be dragged. With `gbl-host-drag-drop` the host then runs the drag, and reports it to the windows that it
// passes over, just as it reports a drag from another program. Otherwise the pointer events drive it. Both
// ways lead to on_drag and on_drop.
#pragma once

#include "host/contract.h"

namespace vorn {

struct DataSourceLocal;
struct DragContainer;
struct Dragee;
struct DropTarget;
struct Graphic;
struct Selectee;
struct Time;
struct View;

struct GuiManager : Object {
    bool double_click_pending : 1;
    int : 0;
    Time* last_hit_time;  // a hit is a press
    View* last_hit_view;
    int last_hit_button;
    int last_hit_x;
    int last_hit_y;
    DragContainer* current_container;  // of the last press
    DataSource* drag_data_source;
    bool maybe_test_drag : 1;
    bool drag_tested : 1;
    int : 0;
    Dragee* hit_dragee;
    bool dragging : 1;
    int : 0;
    DragContainer* previous_drag_container;
    DragContainer* target_drag_container;  // these three hold for the event that is being handled
    DropTarget* target_drop_target;
    Selectee* target_selectee;
    View* last_drag_view;        // where the drag images are
    FRect* dont_erase_xor_rect;  // repainted since the outlines were drawn
    DragEvent* drag_event;       // takes the answer to the host

    INIT();
    METHOD(repaint_signal, void(FRect* damage));
    METHOD(clear_drag_state, void());
    METHOD(clear_drag_images_from_dragees, void());
    METHOD(clear_selection_event_objects, void());
    METHOD(ButtonDownEventHandler, bool(PointerEvent*, View*, Graphic* hit, Graphic* grab));
    METHOD(ButtonDblClkEventHandler, bool(PointerEvent*, View*, Graphic* hit, Graphic* grab));
    METHOD(ButtonUpEventHandler, bool(PointerEvent*, View*, Graphic* hit, Graphic* grab));
    METHOD(PointerMotionEventHandler, bool(PointerEvent*, View*, Graphic* hit, Graphic* grab));
    METHOD(KeyDownEventHandler, bool(KeyEvent*, View*));
    METHOD(KeyUpEventHandler, bool(WindowEvent*, View*));
    METHOD(EnterEventHandler, bool(WindowEvent*, View*));
    METHOD(LeaveEventHandler, bool(WindowEvent*, View*));
    METHOD(DragEnterEventHandler, bool(DragEvent*, View*));
    METHOD(DragLeaveEventHandler, bool(View*));
    METHOD(DragOverEventHandler, bool(DragEvent*, View*, Graphic* hit, Graphic* grab));
    METHOD(DropEventHandler, bool(DragEvent*, View*, Graphic* hit, Graphic* grab));
    METHOD(compute_drop_effect, int(DragEvent*, int allowed));
    METHOD(drag_start, Any(DragContainer*, PointerEvent*, View*));
    METHOD(on_drag, void(int x, int y, View*));
    METHOD(on_drop, void(WindowEvent*, View*));
    METHOD(operate_on_dragees_in_view, void(Proc<void(DataSourceLocal*)>* visit));
    METHOD(move_dragees, void(int x, int y, View*));
    METHOD(remove_dragees_from_view, void(View*));
    METHOD(add_dragees_to_view, void(View*));
    METHOD(cancel_drag, void());
    METHOD(get_container, DragContainer*());
    METHOD(determine_selection_event_objects, void(Graphic* hit, Graphic* grab, int x, int y, View*));
};

// Made by `main`. Views work without one, but know no gestures then.
inline Global<GuiManager*> theGuiManager;
PROCEDURE(get_gui_manager, GuiManager*());

}  // namespace vorn
