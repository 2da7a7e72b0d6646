// The side of a graphic that holds selectable graphics. It keeps the selection among them, starts a drag of
// that selection, and passes a drag that is over it on to the drop target under the pointer.
//
// Every View is one, so whatever is in a window has a container. Points are in the container's coordinates.
#pragma once

#include "boxes/core/event_handler.h"
#include "boxes/core/frame.h"

namespace vorn {

struct DropTarget;
struct Selectee;
struct Set;

struct DragContainer : EventHandler {
    Set* selections;  // null until something has been selected
    DropTarget* current_drop_location;

    METHOD(get_selections, Set*());
    METHOD(is_current_container, bool());  // whether the last press was in it
    METHOD(first_selection, Selectee*());  // newest first
    METHOD(next_selection, Selectee*());
    METHOD(apply_to_selection, void(Proc<void(Selectee*)>* visit));
    METHOD(clear_selection, void());
    METHOD(delete_selection, void());  // taking a graphic out of the tree is up to its `on-delete`
    METHOD(select_all, void());        // children only, not their descendants
    METHOD(add_to_selection, void(Selectee* selectee));
    METHOD(remove_from_selection, void(Selectee* selectee));
    METHOD(get_view, View*());
    METHOD(clear_drag_state, void());
    METHOD(container_drag_start, bool(int x, int y));  // whether the whole selection can be dragged
    METHOD(container_drop, int(int x, int y, DataSource* source, DropTarget* target));
    METHOD(container_drag_over, int(int x, int y, DataSource* source, DropTarget* target));
    METHOD(container_drag_enter, void(DataSource* source));
    METHOD(container_drag_leave, void(DataSource* source));
    METHOD(dump_selections, void());

    template <class Visit>
    void for_each_selected(const Visit& visit) {
        for (Selectee* selectee = first_selection(); selectee; selectee = next_selection()) visit(selectee);
    }
};

// The nearest graphic, from this one upwards, that is also a T.
template <class T>
T* enclosing(Graphic* graphic) {
    for (; graphic; graphic = graphic->parent)
        if (T* found = try_cast<T>(graphic)) return found;
    return nullptr;
}

struct ContainerFrame : DragContainer {
    Base<Frame> frame;

    INIT(Rest);
};

}  // namespace vorn
