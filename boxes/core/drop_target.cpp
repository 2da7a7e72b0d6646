#include "boxes/core/drop_target.h"

#include "boxes/core/data_sources.h"

namespace vorn {

static int drag_over(DropTarget* self, DataSource* source, int x, int y) {
    bool takes_all = true;
    for_each_member(source, [&](DataSource* member) {
        takes_all = takes_all && self->will_accept_drop(member->get_data_type(), x, y);
    });
    return takes_all ? drop_effect_any : drop_effect_none;
}

static int drop(DropTarget* self, DataSource* source, int x, int y) {
    if (self->drag_over(source, x, y) == drop_effect_none) return drop_effect_none;
    for_each_member(source, [=](DataSource* member) { self->accept_drop(member->get_data(), x, y); });
    return drop_effect_any;
}

void declare_drop_target() {
    Class<"DropTarget", DropTarget>()
        .method<&DropTarget::drag_over, drag_over>("drag-over")
        .method<&DropTarget::drag_enter, do_nothing>("drag-enter")
        .method<&DropTarget::drag_leave, do_nothing>("drag-leave")
        .method<&DropTarget::drop, drop>("drop")
        .method<&DropTarget::will_accept_drop, do_nothing>("will-accept-drop?")
        .method<&DropTarget::accept_drop, do_nothing>("accept-drop");
}

}  // namespace vorn
