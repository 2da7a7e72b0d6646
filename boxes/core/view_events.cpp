#include "boxes/core/view_events.h"

#include "boxes/core/gui_manager.h"
#include "elaborate/toplevel/inspector.h"

namespace vorn {

void release_pointer_grab() {
    pointer_grab = nullptr;
    pointer_grab_filter = nullptr;
}

namespace view_events {

static WindowEvent* notice(View* self, Graphic* hit = nullptr) {
    self->event->hit = hit;
    return self->event;
}

// Calls one of EventHandler's methods, with the event in the target's coordinates.
static void deliver(Graphic* target, auto method, auto* event) {
    if (!target) return;
    target->transform_event_to_local(event);
    if (auto* handler = try_cast<EventHandler>(target)) (handler->*method)(event);
}

static GuiManager* manager_unless_destroyed(View* self) {
    return self->destroyed ? nullptr : get_gui_manager();
}

// The pointer.

void grab_pointer(View*, Graphic* graphic, GrabFilter* filter) {
    pointer_grab = graphic;
    pointer_grab_filter = filter;
}

static bool grab_admits(Graphic* handler) {
    if (!pointer_grab) return true;
    return (pointer_grab_filter && (*pointer_grab_filter)(handler)) || same_object(handler, pointer_grab);
}

void deliver_enter_leave(View* self, Graphic* hit) {
    Graphic* handler = hit ? hit->handler() : nullptr;
    if (handler && !grab_admits(handler)) handler = nullptr;
    if (same_object(handler, pointer_focus)) return;

    // Forgotten first, or a `leave` that raises would do so again at every move of the pointer.
    auto* previous = try_cast<EventHandler>(pointer_focus);
    pointer_focus = nullptr;
    if (previous) previous->leave(notice(self));
    pointer_focus = handler;
    if (handler) cast<EventHandler>(handler)->enter(notice(self, hit));
}

static Graphic* track_pointer(View* self, WindowEvent* event) {
    Graphic* hit = self->pick(event);
    self->x_deliver_enter_leave(hit);
    return hit;
}

static Graphic* pointer_target() { return pointer_focus ? pointer_focus.get() : pointer_grab.get(); }

static Graphic* begin_press(View* self, PointerEvent* event) {
    // A window that closes under a pressed button never hears of the release.
    if (pointer_grab && !pointer_grab->connected_to_root) release_pointer_grab();
    if (self->local_property<bool>("browser-view?"_sym)) note_browser_window(self);
    Graphic* hit = self->pick(event);
    take_key_focus(self);
    return hit;
}

static void grab_for_press(View* self, Graphic* hit) {
    self->x_deliver_enter_leave(hit);
    if (!pointer_grab) pointer_grab = pointer_focus ? pointer_focus.get() : hit;
}

static bool offer_to_developer_tools(PointerEvent* event, Graphic* hit) {
    constexpr int both_modifiers = FControl | FShift;
    const bool is_other_button = event->button == FButton2 || event->button == FButton3;
    if (is_other_button && (event->state & both_modifiers) == both_modifiers) {
        crawl(hit);
        return true;
    }
    return event->button == FButton3 && inspect_pressed_graphic && inspect_pressed_graphic(hit);
}

void on_button_down(View* self, PointerEvent* event) {
    if (self->destroyed) return;
    Graphic* hit = begin_press(self, event);
    if (offer_to_developer_tools(event, hit)) return;
    grab_for_press(self, hit);
    GuiManager* manager = get_gui_manager();
    if (manager && manager->ButtonDownEventHandler(event, self, hit, pointer_grab)) return;
    deliver(pointer_grab, &EventHandler::pointer_press, event);
}

void on_double_click(View* self, PointerEvent* event) {
    if (self->destroyed) return;
    Graphic* hit = begin_press(self, event);
    grab_for_press(self, hit);
    GuiManager* manager = get_gui_manager();
    if (manager && manager->ButtonDblClkEventHandler(event, self, hit, pointer_grab)) return;
    deliver(pointer_grab, &EventHandler::pointer_dbl_clk, event);
}

void on_button_up(View* self, PointerEvent* event) {
    if (self->destroyed) return;
    Graphic* hit = track_pointer(self, event);
    if (event->button == FButton3) return;
    Graphic* target = pointer_target();
    release_pointer_grab();
    GuiManager* manager = get_gui_manager();
    if (manager && manager->ButtonUpEventHandler(event, self, hit, target)) return;
    deliver(target, &EventHandler::pointer_release, event);
}

// A motion may have been on its way while a window opened over that spot and took the pointer. If it took the
// pointer back, the window could close and open again, which would cause another such motion, without end.
static bool is_overtaken(View* self, PointerEvent* motion) {
    View* holder = pointer_focus && !pointer_grab ? pointer_focus->enclosing_view() : nullptr;
    return holder && holder != self && holder == get_view_at_point(self->x + motion->x, self->y + motion->y);
}

void on_pointer_motion(View* self, PointerEvent* event) {
    if (self->destroyed || is_overtaken(self, event)) return;
    Graphic* hit = track_pointer(self, event);
    Graphic* target = pointer_target();
    GuiManager* manager = get_gui_manager();
    if (manager && manager->PointerMotionEventHandler(event, self, hit, target)) return;
    deliver(target, &EventHandler::pointer_motion, event);
}

void on_enter(View* self, WindowEvent* event) {
    if (GuiManager* manager = manager_unless_destroyed(self)) manager->EnterEventHandler(event, self);
}

void on_leave(View* self, WindowEvent* event) {
    if (GuiManager* manager = manager_unless_destroyed(self)) manager->LeaveEventHandler(event, self);
}

// The keyboard.

static void deliver_key(View* self, auto method, KeyEvent* event) {
    if (!self->destroyed) deliver(cast<Graphic>(self->keyboard_focus), method, event);
}

// While a graphic holds the pointer, Escape is for it: an open menu closes.
void on_key_down(View* self, KeyEvent* event) {
    GuiManager* manager = manager_unless_destroyed(self);
    if (manager && manager->KeyDownEventHandler(event, self)) return;
    if (event->key == FEscKey && pointer_grab && !self->destroyed)
        return deliver(pointer_grab, &EventHandler::key_press, event);
    if (event->key == FEscKey && stop_waiting_in && stop_waiting_in(self)) return;
    deliver_key(self, &EventHandler::key_press, event);
}

void on_key_up(View* self, KeyEvent* event) {
    GuiManager* manager = manager_unless_destroyed(self);
    if (manager && manager->KeyUpEventHandler(event, self)) return;
    deliver_key(self, &EventHandler::key_release, event);
}

void on_raw_key_down(View* self, KeyEvent* event) { deliver_key(self, &EventHandler::raw_key_press, event); }
void on_raw_key_up(View* self, KeyEvent* event) { deliver_key(self, &EventHandler::raw_key_release, event); }

void on_focus_gained(View* self, WindowEvent*) {
    if (self->destroyed) return;
    the_focus_view = self;
    self->focus = true;
    if (self->keyboard_focus) self->keyboard_focus->key_focus_in(notice(self));
}

void on_focus_lost(View* self, WindowEvent*) {
    if (self->destroyed) return;
    self->focus = false;
    if (self->keyboard_focus) self->keyboard_focus->key_focus_out(notice(self));
}

void take_key_focus(View* self) {
    if (EventHandler* holder = std::exchange(self->keyboard_focus, nullptr))
        holder->key_focus_out(notice(self));
}

// While the window lacks the keyboard, the holders hear nothing of the change.
Any give_key_focus(View* self, Graphic* graphic) {
    if (self->focus) take_key_focus(self);
    self->keyboard_focus = try_cast<EventHandler>(graphic);
    if (!self->keyboard_focus) error("Requesting key focus for non-EventHandler ", graphic);
    if (self->focus) self->keyboard_focus->key_focus_in(notice(self));
    return {};
}

// Drags that the host runs.

void on_drag_enter(View* self, DragEvent* event) {
    if (GuiManager* manager = manager_unless_destroyed(self)) manager->DragEnterEventHandler(event, self);
}

void on_drag_leave(View* self) {
    if (GuiManager* manager = manager_unless_destroyed(self)) manager->DragLeaveEventHandler(self);
}

void on_drag_over(View* self, DragEvent* event) {
    if (self->destroyed) return;
    Graphic* hit = track_pointer(self, event);
    if (GuiManager* manager = get_gui_manager())
        manager->DragOverEventHandler(event, self, hit, pointer_target());
}

void on_drop(View* self, DragEvent* event) {
    if (self->destroyed) return;
    Graphic* hit = track_pointer(self, event);
    if (GuiManager* manager = get_gui_manager())
        manager->DropEventHandler(event, self, hit, pointer_target());
}

}  // namespace view_events
}  // namespace vorn
