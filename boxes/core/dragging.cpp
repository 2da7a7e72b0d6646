#include "boxes/core/dragging.h"

#include "boxes/core/data_sources.h"
#include "boxes/core/rubber_band.h"
#include "boxes/core/selectee.h"
#include "boxes/core/view.h"
#include "host/primitives.h"

namespace vorn::dragging {

// What follows the pointer.

void visit_local_sources(GuiManager* self, Proc<void(DataSourceLocal*)>* visit) {
    for_each_member(self->drag_data_source, [=](DataSource* member) {
        if (auto* local = try_cast<DataSourceLocal>(member)) (*visit)(local);
    });
}

static void for_each_dragee(GuiManager* self, const auto& visit) {
    self->operate_on_dragees_in_view(closure([=](DataSourceLocal* source) {
        auto* dragee = try_cast<Dragee>(source->get_selectee());
        if (dragee && dragee->drag_image) visit(dragee, dragee->drag_image);
    }));
}

static void invert_outline(Dragee* dragee, View* view, FRect* except) {
    const DragImage* image = dragee->drag_image;
    auto* graphic = cast<Graphic>(dragee);
    const int left = image->old_x + image->x_mouse_offset;
    const int top = image->old_y + image->y_mouse_offset;
    rubberband_rectangle(view, left, top, left + graphic->graphic_get_width(),
                         top + graphic->graphic_get_height(), "clip-diff-rect"_key = except);
}

static void erase_outline(GuiManager* self, Dragee* dragee, View* view) {
    if (!dragee->drag_image->initial_drag) invert_outline(dragee, view, self->dont_erase_xor_rect);
    dragee->drag_image->initial_drag = true;
}

void add_images(GuiManager* self, View* view) {
    for_each_dragee(self, [=](Dragee* dragee, DragImage* image) {
        if (!dragee->xor_drag) view->append_object(image);
    });
}

void move_images(GuiManager* self, int x, int y, View* view) {
    for_each_dragee(self, [=](Dragee* dragee, DragImage* image) {
        if (!dragee->xor_drag)
            return image->set_position("x"_key = x + image->x_mouse_offset,
                                       "y"_key = y + image->y_mouse_offset);
        erase_outline(self, dragee, view);
        image->old_x = x;
        image->old_y = y;
        image->initial_drag = false;
        invert_outline(dragee, view, nullptr);
    });
    self->dont_erase_xor_rect = nullptr;
}

void remove_images(GuiManager* self, View* view) {
    for_each_dragee(self, [=](Dragee* dragee, DragImage* image) {
        if (dragee->xor_drag)
            erase_outline(self, dragee, view);
        else if (image->parent)
            image->parent->remove_object(image);
    });
}

// The drop may have changed the selection, so those that were dragged are asked as well.
void forget_images(GuiManager* self) {
    for_each_dragee(self, [](Dragee* dragee, DragImage*) { dragee->drag_image = nullptr; });
    if (DragContainer* container = self->get_container())
        container->apply_to_selection(closure([](Selectee* selectee) {
            if (auto* dragee = try_cast<Dragee>(selectee)) dragee->drag_image = nullptr;
        }));
}

// Erasing can spare only one rectangle. Before a second is repainted, what is left of the outlines goes.
void note_repaint(GuiManager* self, FRect* damage) {
    if (!self->dragging) return;
    if (self->dont_erase_xor_rect && self->last_drag_view)
        for_each_dragee(self, [=](Dragee* dragee, DragImage*) {
            if (dragee->xor_drag) erase_outline(self, dragee, self->last_drag_view);
        });
    self->dont_erase_xor_rect = make<FRect>();  // the host reuses its own
    self->dont_erase_xor_rect->assign(damage);
}

// The course of a drag.

static void pick_up(GuiManager* self, Dragee* dragee, View* view) {
    const auto* graphic = cast<Graphic>(dragee);
    const int left = graphic->to_window_x(0);
    const int top = graphic->to_window_y(0);
    auto* image = make<DragImage>(dragee->get_drag_image(), left - self->last_hit_x, top - self->last_hit_y);
    if (!dragee->xor_drag) {
        image->set_position("x"_key = left, "y"_key = top);
        view->append_object(image);
    }
    dragee->drag_image = image;
}

static DataSource* pick_up_selection(GuiManager* self, DragContainer* container, View* view) {
    auto* all = make<DataSourceSet>();
    int count = 0;
    container->for_each_selected([&](Selectee* selectee) {
        pick_up(self, cast<Dragee>(selectee), view);
        all->add_data_source(make<DataSourceLocal>(selectee));
        ++count;
    });
    return count == 1 ? all->first_datasource() : all;
}

// The host may end the drag without a word to the window that the images are in, and takes the release.
static void let_host_drag(GuiManager* self, View* view) {
    DataSource* source = self->drag_data_source;
    try_finally([=] { HDoDragDrop(view->root, drop_effect_copy, source, "vorn text"_text); },
                [=] {
                    release_pointer_grab();
                    self->drag_data_source = source;
                    if (!self->last_drag_view) self->last_drag_view = view;
                    self->cancel_drag();
                });
}

Any start(GuiManager* self, DragContainer* container, PointerEvent*, View* view) {
    self->previous_drag_container = container;
    self->dragging = true;
    self->last_drag_view = view;
    self->drag_data_source = pick_up_selection(self, container, view);
    if (gbl_host_drag_drop.get().is_true()) let_host_drag(self, view);
    return {};
}

static void pass_to_container(GuiManager* self, DragContainer* container) {
    DragContainer* previous = self->previous_drag_container;
    if (same_object(container, previous)) return;
    if (previous) previous->container_drag_leave(self->drag_data_source);
    if (container) container->container_drag_enter(self->drag_data_source);
    self->previous_drag_container = container;
}

static void pass_to_view(GuiManager* self, View* view) {
    if (view == self->last_drag_view) return;
    if (self->last_drag_view) self->remove_dragees_from_view(self->last_drag_view);
    if (view) self->add_dragees_to_view(view);
    self->last_drag_view = view;
}

static void answer_host(GuiManager* self, int allowed) {
    if (self->drag_event) self->drag_event->effect = self->compute_drop_effect(self->drag_event, allowed);
}

void step(GuiManager* self, int x, int y, View* view) {
    DragContainer* container = self->target_drag_container;
    View* view_under_pointer = container ? container->get_view() : nullptr;
    pass_to_container(self, container);
    pass_to_view(self, view_under_pointer);
    if (!container) return answer_host(self, drop_effect_none);

    const auto [view_x, view_y] = transform_coordinates(view, x, y, view_under_pointer);
    self->move_dragees(view_x, view_y, view_under_pointer);
    const auto [local_x, local_y] = transform_coordinates(view, x, y, cast<Graphic>(container));
    answer_host(self, container->container_drag_over(local_x, local_y, self->drag_data_source,
                                                     self->target_drop_target));
}

void drop(GuiManager* self, WindowEvent* event, View* view) {
    DragContainer* container = self->target_drag_container;
    DataSource* source = self->drag_data_source;
    pass_to_view(self, nullptr);
    int effect = drop_effect_none;
    if (container && source) {
        const auto [x, y] = transform_coordinates(view, event->x, event->y, cast<Graphic>(container));
        effect = container->container_drop(x, y, source, self->target_drop_target);
        source->source_dropped_on_target(effect);
    }
    answer_host(self, effect);
    self->clear_drag_state();
}

void cancel(GuiManager* self) {
    pass_to_view(self, nullptr);
    pass_to_container(self, nullptr);
    self->clear_drag_state();
}

void clear_state(GuiManager* self) {
    self->clear_drag_images_from_dragees();
    self->maybe_test_drag = self->drag_tested = self->dragging = false;
    self->previous_drag_container = nullptr;
    self->last_drag_view = nullptr;
    self->dont_erase_xor_rect = nullptr;
    self->drag_data_source = nullptr;
    self->clear_selection_event_objects();
}

// Control turns a move into a copy.
int compute_drop_effect(GuiManager*, DragEvent* event, int allowed) {
    const int possible = event->effect & allowed;
    if (possible & drop_effect_move && !(event->state & FControl)) return drop_effect_move;
    return possible & drop_effect_copy;
}

// What the host reports, of our own drag or of another program's.

bool on_host_enter(GuiManager* self, DragEvent*, View* view) {
    DataSource* own = HGetVornData(view->root);
    self->drag_data_source = own ? own : make<DataSourceHost>(view);
    self->previous_drag_container = nullptr;
    self->last_drag_view = nullptr;
    return true;
}

bool on_host_over(GuiManager* self, DragEvent* event, View* view, Graphic* hit, Graphic* grab) {
    self->drag_event = event;
    self->determine_selection_event_objects(hit, grab, event->x, event->y, view);
    self->on_drag(event->x, event->y, view);
    self->clear_selection_event_objects();
    return true;
}

bool on_host_drop(GuiManager* self, DragEvent* event, View* view, Graphic* hit, Graphic* grab) {
    self->drag_event = event;
    self->determine_selection_event_objects(hit, grab, event->x, event->y, view);
    self->on_drop(event, view);
    self->clear_selection_event_objects();
    self->drag_data_source = nullptr;
    return true;
}

bool on_host_leave(GuiManager* self, View* view) {
    self->remove_dragees_from_view(view);
    pass_to_container(self, nullptr);
    self->drag_data_source = nullptr;
    return true;
}

}  // namespace vorn::dragging
