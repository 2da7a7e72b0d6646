#include "boxes/core/gui_manager.h"

#include <cstdlib>

#include "boxes/core/dragging.h"
#include "boxes/core/drop_target.h"
#include "boxes/core/selectee.h"
#include "boxes/core/view.h"
#include "kernel/clock.h"

namespace vorn {

constexpr int double_click_time = 300;  // milliseconds
constexpr int double_click_hysteresis = 4;
constexpr int drag_hysteresis = 4;

GuiManager* get_gui_manager_body() { return theGuiManager; }

static void init(GuiManager* self) {
    self->last_hit_time = make<Time>();
    self->last_hit_time->get_time();
}

static DragContainer* get_container(GuiManager* self) { return self->current_container; }

// A window that was pressed goes on getting the events when the pointer is over another.
static Graphic* graphic_under_pointer(Graphic* hit, int x, int y, View* view) {
    const auto [screen_x, screen_y] = screen_coordinates(view, x, y);
    View* other = get_view_at_point(screen_x, screen_y);
    if (!other) return nullptr;
    if (other == view) return hit;
    const auto [other_x, other_y] = local_coordinates(other, screen_x, screen_y);
    auto* event = make<WindowEvent>();
    event->x = other_x;
    event->y = other_y;
    return other->pick(event);
}

static void determine_targets(GuiManager* self, Graphic* hit, Graphic* grab, int x, int y, View* view) {
    Graphic* graphic = graphic_under_pointer(hit, x, y, view);
    self->target_selectee = try_cast<Selectee>(grab);
    self->target_drag_container = enclosing<DragContainer>(graphic);
    self->target_drop_target = enclosing<DropTarget>(graphic);
}

static void clear_targets(GuiManager* self) {
    self->target_selectee = nullptr;
    self->target_drag_container = nullptr;
    self->target_drop_target = nullptr;
}

// Remembers the press, and answers whether it is the second of a pair.
static bool note_press(GuiManager* self, PointerEvent* event, View* view) {
    Time previous = *self->last_hit_time;
    self->last_hit_time->get_time();
    const bool is_second = self->double_click_pending && event->button == self->last_hit_button &&
                           std::abs(event->x - self->last_hit_x) < double_click_hysteresis &&
                           std::abs(event->y - self->last_hit_y) < double_click_hysteresis &&
                           time_diff(self->last_hit_time, &previous) < double_click_time;
    self->double_click_pending = !is_second;
    self->last_hit_view = view;
    self->last_hit_button = event->button;
    self->last_hit_x = event->x;
    self->last_hit_y = event->y;
    return is_second;
}

static bool cancel_any_drag(GuiManager* self) {
    if (!self->dragging) return false;
    self->cancel_drag();
    return true;
}

static bool on_button_down(GuiManager* self, PointerEvent* event, View* view, Graphic* hit, Graphic* grab) {
    if (cancel_any_drag(self)) return true;
    const bool is_double_click = note_press(self, event, view);
    self->determine_selection_event_objects(hit, grab, event->x, event->y, view);
    if (DragContainer* container = self->target_drag_container) {
        self->current_container = container;
        if (!enclosing<Selectee>(hit)) container->clear_selection();
    }
    self->hit_dragee = try_cast<Dragee>(self->target_selectee);
    self->maybe_test_drag = !is_double_click;
    if (is_double_click) view->ButtonDblClkEventHandler(event);
    self->clear_selection_event_objects();
    return is_double_click;
}

static bool passes_drag_threshold(GuiManager* self, PointerEvent* event) {
    return self->maybe_test_drag && !self->drag_tested &&
           std::abs(event->x - self->last_hit_x) + std::abs(event->y - self->last_hit_y) > drag_hysteresis;
}

static void try_to_start_drag(GuiManager* self, PointerEvent* event, View* view) {
    self->drag_tested = true;
    DragContainer* container = self->target_drag_container;
    if (!container || !self->hit_dragee) return;
    const auto [x, y] = transform_coordinates(view, event->x, event->y, cast<Graphic>(container));
    if (container->container_drag_start(x, y)) self->drag_start(container, event, view);
}

// Finding the targets takes a question to the display, which plain motion is spared.
static bool on_pointer_motion(GuiManager* self, PointerEvent* event, View* view, Graphic* hit,
                              Graphic* grab) {
    if (!self->dragging && !passes_drag_threshold(self, event)) return false;
    self->determine_selection_event_objects(hit, grab, event->x, event->y, view);
    if (self->dragging)
        self->on_drag(event->x, event->y, view);
    else
        try_to_start_drag(self, event, view);
    self->clear_selection_event_objects();
    return false;
}

static bool on_button_up(GuiManager* self, PointerEvent* event, View* view, Graphic* hit, Graphic* grab) {
    self->maybe_test_drag = false;
    if (self->dragging) {
        self->determine_selection_event_objects(hit, grab, event->x, event->y, view);
        self->on_drop(event, view);
    }
    self->clear_drag_state();
    return false;
}

static bool on_key_down(GuiManager* self, KeyEvent*, View*) { return cancel_any_drag(self); }

void declare_gui_manager() {
    using Manager = GuiManager;
    Class<"GuiManager", Manager>()
        .bit("double-click-pending?", BIT(double_click_pending))
        .field("last-hit-time", &Manager::last_hit_time)
        .field("last-hit-view", &Manager::last_hit_view)
        .field("last-hit-button", &Manager::last_hit_button)
        .field("last-hit-x", &Manager::last_hit_x)
        .field("last-hit-y", &Manager::last_hit_y)
        .field("current-container", &Manager::current_container)
        .field("drag-data-source", &Manager::drag_data_source)
        .bit("maybe-test-drag?", BIT(maybe_test_drag))
        .bit("drag-tested?", BIT(drag_tested))
        .field("hit-dragee", &Manager::hit_dragee)
        .bit("dragging?", BIT(dragging))
        .field("previous-drag-container", &Manager::previous_drag_container)
        .field("target-drag-container", &Manager::target_drag_container)
        .field("target-drop-target", &Manager::target_drop_target)
        .field("target-selectee", &Manager::target_selectee)
        .field("last-drag-view", &Manager::last_drag_view)
        .field("dont-erase-xor-rect", &Manager::dont_erase_xor_rect)
        .field("drag-event", &Manager::drag_event)
        .init<init>()
        .method<&Manager::repaint_signal, dragging::note_repaint>("repaint-signal")
        .method<&Manager::clear_drag_state, dragging::clear_state>("clear-drag-state")
        .method<&Manager::clear_drag_images_from_dragees, dragging::forget_images>(
            "clear-drag-images-from-dragees")
        .method<&Manager::clear_selection_event_objects, clear_targets>("clear-selection-event-objects")
        .method<&Manager::ButtonDownEventHandler, on_button_down>("ButtonDownEventHandler")
        .method<&Manager::ButtonDblClkEventHandler, do_nothing>("ButtonDblClkEventHandler")
        .method<&Manager::ButtonUpEventHandler, on_button_up>("ButtonUpEventHandler")
        .method<&Manager::PointerMotionEventHandler, on_pointer_motion>("PointerMotionEventHandler")
        .method<&Manager::KeyDownEventHandler, on_key_down>("KeyDownEventHandler")
        .method<&Manager::KeyUpEventHandler, do_nothing>("KeyUpEventHandler")
        .method<&Manager::EnterEventHandler, do_nothing>("EnterEventHandler")
        .method<&Manager::LeaveEventHandler, do_nothing>("LeaveEventHandler")
        .method<&Manager::DragEnterEventHandler, dragging::on_host_enter>("DragEnterEventHandler")
        .method<&Manager::DragLeaveEventHandler, dragging::on_host_leave>("DragLeaveEventHandler")
        .method<&Manager::DragOverEventHandler, dragging::on_host_over>("DragOverEventHandler")
        .method<&Manager::DropEventHandler, dragging::on_host_drop>("DropEventHandler")
        .method<&Manager::compute_drop_effect, dragging::compute_drop_effect>("compute-drop-effect")
        .method<&Manager::drag_start, dragging::start>("drag-start")
        .method<&Manager::on_drag, dragging::step>("on-drag")
        .method<&Manager::on_drop, dragging::drop>("on-drop")
        .method<&Manager::operate_on_dragees_in_view, dragging::visit_local_sources>(
            "operate-on-dragees-in-view")
        .method<&Manager::move_dragees, dragging::move_images>("move-dragees")
        .method<&Manager::remove_dragees_from_view, dragging::remove_images>("remove-dragees-from-view")
        .method<&Manager::add_dragees_to_view, dragging::add_images>("add-dragees-to-view")
        .method<&Manager::cancel_drag, dragging::cancel>("cancel-drag")
        .method<&Manager::get_container, get_container>("get-container")
        .method<&Manager::determine_selection_event_objects, determine_targets>(
            "determine-selection-event-objects");
    define(get_gui_manager, "get-gui-manager");
    define_variable(gbl_host_drag_drop, "gbl-host-drag-drop", true);
    define_constant("gbl-debug", Any())->constant = false;
    define_constant("double-click-time", double_click_time);
    define_constant("drag-hysteresis", drag_hysteresis);
    define_constant("double-click-hysteresis", double_click_hysteresis);
    define_variable(theGuiManager, "theGuiManager");
}

}  // namespace vorn
