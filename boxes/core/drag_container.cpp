#include "boxes/core/drag_container.h"

#include "boxes/core/drop_target.h"
#include "boxes/core/gui_manager.h"
#include "boxes/core/selectee.h"
#include "boxes/core/set.h"
#include "boxes/core/view.h"
#include "kernel/printer.h"

namespace vorn {

static Set* get_selections(DragContainer* self) {
    if (!self->selections) error("DragContainer contains void selections");
    return self->selections;
}

static bool is_current_container(DragContainer* self) {
    GuiManager* manager = get_gui_manager();
    return manager && same_object(manager->get_container(), self);
}

static Selectee* first_selection(DragContainer* self) {
    return self->selections ? self->selections->first().as<Selectee*>() : nullptr;
}

static Selectee* next_selection(DragContainer* self) {
    return self->selections ? self->selections->next().as<Selectee*>() : nullptr;
}

static void apply_to_selection(DragContainer* self, Proc<void(Selectee*)>* visit) {
    self->for_each_selected(*visit);
}

static void mark_deselected(Selectee* selectee) {
    selectee->is_selected = false;
    selectee->on_deselect();
}

static void clear_selection(DragContainer* self) {
    if (!self->selections) return;
    self->for_each_selected(mark_deselected);
    self->selections->remove_all();
}

static void delete_selection(DragContainer* self) {
    if (!self->selections) return;
    self->for_each_selected([](Selectee* selectee) {
        mark_deselected(selectee);
        selectee->on_delete();
    });
    self->selections->remove_all();
}

// A child's `on-select` may raise it above its siblings, so the candidates are noted before any is told.
static void select_children(DragContainer* self) {
    ListBuilder candidates;
    for (Graphic* child : cast<Graphic>(self)->each_child())
        if (is_a<Selectee>(child)) candidates.append(child);
    for (Any candidate : each(candidates.finish())) {
        auto* selectee = candidate.as<Selectee*>();
        if (!selectee->invisible_to_select_all && !selectee->is_selected) self->add_to_selection(selectee);
    }
}

static void add_to_selection(DragContainer* self, Selectee* selectee) {
    selectee->is_selected = true;
    selectee->on_select();
    if (!self->selections) self->selections = make<Set>();
    self->selections->add(selectee);
}

static void remove_from_selection(DragContainer* self, Selectee* selectee) {
    mark_deselected(selectee);
    if (self->selections) self->selections->remove(selectee);
}

static View* view_of(DragContainer* self) { return cast<Graphic>(self)->enclosing_view(); }

static void dump_selections(DragContainer* self) {
    output("Dumping selections in ", self);
    self->for_each_selected([](Selectee* selectee) { output(selectee); });
}

static Values<int, int> point_in(Object* part, DragContainer* self, int x, int y) {
    return transform_coordinates(cast<Graphic>(self), x, y, cast<Graphic>(part));
}

static void clear_drag_state(DragContainer* self) { self->current_drop_location = nullptr; }
static void on_drag_crossing(DragContainer* self, DataSource*) { self->clear_drag_state(); }

static bool container_drag_start(DragContainer* self, int x, int y) {
    self->clear_drag_state();
    Selectee* selectee = self->first_selection();
    if (!selectee) return false;
    for (; selectee; selectee = self->next_selection()) {
        auto* dragee = try_cast<Dragee>(selectee);
        if (!dragee) return false;
        const auto [local_x, local_y] = point_in(dragee, self, x, y);
        if (!dragee->can_drag(local_x, local_y)) return false;
    }
    return true;
}

static int container_drag_over(DragContainer* self, int x, int y, DataSource* source, DropTarget* target) {
    if (!same_object(target, self->current_drop_location)) {
        if (self->current_drop_location) self->current_drop_location->drag_leave(source);
        self->current_drop_location = target;
        if (target) target->drag_enter(source);
    }
    if (!target) return drop_effect_none;
    const auto [local_x, local_y] = point_in(target, self, x, y);
    return target->drag_over(source, local_x, local_y);
}

static int container_drop(DragContainer* self, int x, int y, DataSource* source, DropTarget* target) {
    self->clear_drag_state();
    if (!target) return drop_effect_none;
    target->drag_leave(source);
    const auto [local_x, local_y] = point_in(target, self, x, y);
    return target->drop(source, local_x, local_y);
}

static void init_container_frame(ContainerFrame* self, Rest rest) { self->frame->init(rest); }

void declare_drag_container() {
    using Container = DragContainer;
    Class<"DragContainer", Container, EventHandler>()
        .field("selections", &Container::selections)
        .field("current-drop-location", &Container::current_drop_location)
        .method<&Container::get_selections, get_selections>("get-selections")
        .method<&Container::is_current_container, is_current_container>("is-current-container")
        .method<&Container::first_selection, first_selection>("first-selection")
        .method<&Container::next_selection, next_selection>("next-selection")
        .method<&Container::apply_to_selection, apply_to_selection>("apply-to-selection")
        .method<&Container::clear_selection, clear_selection>("clear-selection")
        .method<&Container::delete_selection, delete_selection>("delete-selection")
        .method<&Container::select_all, select_children>("select-all")
        .method<&Container::add_to_selection, add_to_selection>("add-to-selection")
        .method<&Container::remove_from_selection, remove_from_selection>("remove-from-selection")
        .method<&Container::get_view, view_of>("get-view")
        .method<&Container::clear_drag_state, clear_drag_state>("clear-drag-state")
        .method<&Container::container_drag_start, container_drag_start>("container-drag-start")
        .method<&Container::container_drop, container_drop>("container-drop")
        .method<&Container::container_drag_over, container_drag_over>("container-drag-over")
        .method<&Container::container_drag_enter, on_drag_crossing>("container-drag-enter")
        .method<&Container::container_drag_leave, on_drag_crossing>("container-drag-leave")
        .method<&Container::dump_selections, dump_selections>("dump-selections");
    Class<"ContainerFrame", ContainerFrame, Container>()
        .base(&ContainerFrame::frame)
        .init<init_container_frame>();
}

}  // namespace vorn
