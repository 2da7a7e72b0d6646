#include "boxes/core/view.h"

#include "boxes/core/defaults.h"
#include "boxes/core/gui_manager.h"
#include "boxes/core/settings.h"
#include "boxes/core/view_events.h"
#include "boxes/core/window_edge.h"
#include "gui/graphic_context.h"
#include "host/primitives.h"
#include "kernel/lists.h"

namespace vorn {

static void lay_out_whole(View* self) {
    self->graphic_request_width();
    self->graphic_set_width(self->graphic_min_width);
    self->graphic_stretch_vertical(0);
}

static void center_over(View* self, View* parent) {
    self->x = parent->x + parent->graphic_get_width() / 2 - self->graphic_get_width() / 2;
    self->y = parent->y + parent->graphic_get_height() / 3 - self->graphic_get_height() / 2;
}

static void open_window(View* self, View* parent, int kind, bool decorated, bool centered) {
    // Read first: the new window reports its own place, which is then remembered instead.
    FRect* saved = allocate_rectangle();
    const bool found = get_rect_from_registry(self->vorn_window_type, saved);

    if (centered && parent) center_over(self, parent);
    HDeclareRootFrame(self->root, kind, parent ? parent->root.get() : nullptr, decorated, self->x, self->y,
                      self->x + self->graphic_get_width(), self->y + self->graphic_get_height());
    if (found && !centered && saved->width() > 0 && saved->height() > 0)
        self->root->Reconfigure(saved->width(), saved->height(), saved->left, saved->top);
    saved->free();
}

static void destroy_view(View* view) { view->destroy(); }

// The open windows with the property `browser-view?`, the last pressed first and those never pressed last.
// When the window that `the-browser-view` names closes, the next of them takes its place, so that what the
// browser opens, such as an error's dialog, is never placed by a window that has gone. In static data, which
// the collector sees. A program's thread may make such a window while the windows' thread presses or closes
// another, so the list is changed under its own lock.
static List* browser_windows;
static Lock browser_windows_lock;

void note_browser_window(View* window) {
    with_lock(browser_windows_lock, [&] {
        if (!browser_windows || browser_windows->first.as<View*>() != window)
            browser_windows = cons(window, delq_in_place(window, browser_windows));
        the_browser_view = window;
    });
}

static void note_unpressed_browser_window(View* window) {
    with_lock(browser_windows_lock,
              [&] { browser_windows = append2_in_place(browser_windows, list_of(window)); });
}

static void forget_browser_window(View* window) {
    with_lock(browser_windows_lock, [&] {
        browser_windows = delq_in_place(window, browser_windows);
        if (the_browser_view == window)
            the_browser_view = browser_windows ? browser_windows->first.as<View*>() : nullptr;
    });
}

static void init(View* self, Graphic* content, View* parent, Key<int> window_type, Key<int> decorate,
                 Key<int> center, Key<Text*> vorn_window_type, Key<CloseAction*> close_action,
                 Key<GraphicContext*> gc, Rest rest) {
    self->root->init();
    self->Frame::init("color"_key = black, "link-color"_key = blue, "background"_key = white,
                      "font-family"_key = "serif"_text, "font-size"_key = default_font_size,
                      "font-bold?"_key = 0, "font-italic?"_key = 0, "underline?"_key = false, "psep"_key = 10,
                      "line-width"_key = 1, "input-box"_key = Any(), "view"_key = self);
    self->vorn_window_type = vorn_window_type.value();
    self->gc = gc.supplied ? gc.value() : make<GraphicContext>(self->root.get());
    self->close_action = close_action.value_or(closure<destroy_view>());
    self->event = make<WindowEvent>();
    self->set_property("shrink-children?"_key = 1);
    self->process_rest_args(rest.vector);
    // Not pressed yet: after those that have been.
    if (self->local_property<bool>("browser-view?"_sym)) note_unpressed_browser_window(self);

    self->connected_to_root = true;
    for (Graphic* child : self->each_child()) child->notify_root_connection(true);
    self->append_object(content);
    lay_out_whole(self);
    self->x = self->y = 0;
    open_window(self, parent, window_type.value_or(FStandardWindow), decorate.value_or(true), center.value());
}

// The host gives the window's size to the view as its width and height, which the view's own layout reads.
// A graphic reads a size of its own where it is set, so the graphics inside need not hear of it: a resize
// does not walk a long page.
static void property_changed(View* self, Symbol* name, Any value) {
    if (is_one_of(name, "width"_sym, "ascent"_sym)) return self->invalidate_layout();
    self->property_changed.of<Frame>(name, value);
}

static void SetRootParameters(View* self, int width, int height, int client_x, int client_y, int window_left,
                              int window_top, int, int) {
    if (self->destroyed) return;
    self->set_property("width"_key = width, "ascent"_key = height);
    self->layout_valid = false;

    FRect* place = make_rectangle(window_left, window_top, window_left + width, window_top + height);
    add_rect_to_registry(self->vorn_window_type, place);
    place->free();
    self->set_position.of<Frame>("x"_key = client_x, "y"_key = client_y);
}

static void set_position(View* self, Key<Any> x, Key<Any> y) {
    self->set_position.of<Frame>(x, y);
    self->root->Reconfigure(self->graphic_get_width(), self->graphic_get_height(), self->x, self->y);
}

// A pass that starts while another waits under it, as a dialog's does, has no part in the other's room.
static void do_layout(View* self) {
    // A pass may place much of the tree, which is done sooner from the top than graphic by graphic.
    if (!self->layout_valid || self->descendant_needs_layout) window_places::settle_tree_of(self);
    window_edge::with_room(window_edge::none, [=] {
        uniting_repaints(self, closure([=] {
                             if (!self->layout_valid) lay_out_whole(self);
                             if (self->descendant_needs_layout) self->do_descendant_layout();
                         }));
    });
}

// A view whose layout is not valid asks for no repaints. So if its content fails, it finishes its own layout
// without it, and will paint again when the content is mended or replaced.
static void lay_out_for_painting(View* self) {
    try_finally([=] { self->do_layout(); },
                [=] {
                    if (self->layout_valid) return;
                    with_value(self->children, nullptr, [=] { lay_out_whole(self); });
                    self->descendant_needs_layout = true;
                });
}

// Outlines are wiped only by a repaint of the window that they are in.
static void announce_repaint(View* self, FRect* damage) {
    GuiManager* manager = get_gui_manager();
    if (manager && (!manager->last_drag_view || manager->last_drag_view == self))
        manager->repaint_signal(damage);
}

static void Repaint(View* self, FRect* damage) {
    if (self->no_repaint || self->destroyed) return;
    self->without_repainting([=] {
        lay_out_for_painting(self);
        HPaintLaidOut(self->root);
        announce_repaint(self, damage);
        self->repaint.of<RectangularGraphic>(damage, self->gc);
    });
}

static void show(View* self) {
    self->root->Raise();
    self->root->Show();
}

static void hide(View* self) { self->root->Hide(); }
static void set_caption(View* self, Text* caption) { HSetRootFrameCaption(self->root, caption); }

static void take_down(View* self, void (*release_window)(RootFrame*)) {
    if (std::exchange(self->destroyed, true)) return;
    if (the_focus_view == self) the_focus_view = nullptr;
    forget_browser_window(self);
    try_finally(
        [=] {
            if (self->children) self->remove_object(self->children);
        },
        [=] { release_window(self->root); });
}

static void destroy(View* self) { take_down(self, HDestroyRootFrame); }
void View::discard() { take_down(this, discard_root_frame); }

static void request_close(View* self) {
    if (!self->destroyed) (*self->close_action)(self);
}

// Nothing could end the loop of a view that has been destroyed, so that answers null.
static Symbol* enter_modal_loop(View* self) {
    self->modal_loop_flag = nullptr;
    while (!self->modal_loop_flag && !self->destroyed) HDispatchWindowEvent();
    return self->modal_loop_flag;
}

static void exit_modal_loop(View* self, Symbol* answer) { self->modal_loop_flag = answer; }

void declare_view() {
    using namespace view_events;
    Class<"View", View, Frame>()
        .base(&View::root)
        .base(&View::container)
        .field("keyboard_focus", &View::keyboard_focus)
        .field("event", &View::event)
        .field("focus", &View::focus)
        .field("modal-loop-flag", &View::modal_loop_flag)
        .field("destroyed", &View::destroyed)
        .field("gc", &View::gc)
        .bit("no-repaint?", BIT(no_repaint))
        .field("vorn-window-type", &View::vorn_window_type)
        .field("close-action", &View::close_action)
        .init<init>()
        .override<set_position>("set-position")
        .method<&View::do_layout, do_layout>("do-layout")
        .method<&View::show, show>("show")
        .method<&View::hide, hide>("hide")
        .method<&View::destroy, destroy>("destroy")
        .method<&View::set_caption, set_caption>("set-caption")
        .method<&View::ButtonDblClkEventHandler, on_double_click>("ButtonDblClkEventHandler")
        .method<&View::grab_pointer, grab_pointer>("grab-pointer")
        .method<&View::x_deliver_enter_leave, deliver_enter_leave>("x-deliver-enter-leave")
        .method<&View::request_key_focus, give_key_focus>("request-key-focus")
        .method<&View::clear_key_focus, take_key_focus>("clear-key-focus")
        .method<&View::enter_modal_loop, enter_modal_loop>("enter-modal-loop")
        .method<&View::exit_modal_loop, exit_modal_loop>("exit-modal-loop")
        .override<property_changed>("property-changed")
        .override<SetRootParameters>("SetRootParameters")
        .override<Repaint>("Repaint")
        .override<request_close>("close")
        .override<on_button_down>("ButtonDownEventHandler")
        .override<on_button_up>("ButtonUpEventHandler")
        .override<on_pointer_motion>("PointerMotionEventHandler")
        .override<on_key_down>("KeyDownEventHandler")
        .override<on_key_up>("KeyUpEventHandler")
        .override<on_raw_key_down>("RawKeyDownEventHandler")
        .override<on_raw_key_up>("RawKeyUpEventHandler")
        .override<on_enter>("EnterEventHandler")
        .override<on_leave>("LeaveEventHandler")
        .override<on_focus_gained>("SetFocusEventHandler")
        .override<on_focus_lost>("LoseFocusEventHandler")
        .override<on_drag_enter>("DragEnterEventHandler")
        .override<on_drag_leave>("DragLeaveEventHandler")
        .override<on_drag_over>("DragOverEventHandler")
        .override<on_drop>("DropEventHandler");
}

}  // namespace vorn
