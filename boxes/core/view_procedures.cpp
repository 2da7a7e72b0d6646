// What a graphic asks of the window that it is in, and which windows there are.
#include "boxes/core/view.h"
#include "elaborate/toplevel/global_environment.h"
#include "host/primitives.h"

namespace vorn {

View* get_view_body(Graphic* graphic) { return graphic->enclosing_view(); }

View* required_view(Graphic* graphic) {
    View* view = get_view(graphic);
    if (!view) error("Void view");
    return view;
}

View* browser_view_body() { return the_browser_view; }
View* focus_view_body() { return the_focus_view ? the_focus_view.get() : the_browser_view.get(); }

View* get_view_at_point_body(int screen_x, int screen_y) {
    return try_cast<View>(HRootFrameOverPoint(screen_x, screen_y));
}

Values<int, int> screen_coordinates_body(Graphic* graphic, int x, int y) {
    const View* view = required_view(graphic);
    return {view->x + graphic->to_window_x(x), view->y + graphic->to_window_y(y)};
}

Values<int, int> local_coordinates_body(Graphic* graphic, int screen_x, int screen_y) {
    const View* view = required_view(graphic);
    return {graphic->to_local_x(screen_x - view->x), graphic->to_local_y(screen_y - view->y)};
}

void request_key_focus_body(Graphic* graphic) { required_view(graphic)->request_key_focus(graphic); }
void clear_key_focus_body(Graphic* graphic) { required_view(graphic)->clear_key_focus(); }

Symbol* button_name_body(PointerEvent* event) {
    if (event->button == FButton1) return "left"_sym;
    return event->button == FButton2 ? "middle"_sym : "right"_sym;
}

Action* modal_loop_exit_body(Symbol* answer) {
    return closure([=](Any graphic) { required_view(graphic.as<Graphic*>())->exit_modal_loop(answer); });
}

Word internal_set_timer_body(Object* target, int delay, int period) {
    return HAddTimerEvent(target, delay, period);
}

void cancel_timer_body(Word handle) { HDeleteTimerEvent(handle); }

// {action body ...} is a procedure of one argument, which it ignores.
static Any expand_action(List* body) {
    List* parameters = list_of(list_of(":TYPE"_sym, "void"_sym, "any"_sym));
    return make_list({"lambda"_sym, list_of(":TYPE"_sym, parameters, "void"_sym)}, body);
}

void declare_view_procedures() {
    define_variable(pointer_grab_filter, "pointer_grab_filter");
    define_variable(pointer_grab, "pointer_grab");
    define_variable(pointer_focus, "pointer_focus");
    define_variable(the_browser_view, "the-browser-view");
    define_variable(the_focus_view, "the-focus-view");
    declare_macro<expand_action>("action");
    define(browser_view, "browser-view");
    define(focus_view, "focus-view");
    define(get_view, "get-view");
    define(button_name, "button-name");
    define(screen_coordinates, "screen-coordinates");
    define(local_coordinates, "local-coordinates");
    define(modal_loop_exit, "modal-loop-exit");
    define(request_key_focus, "request-key-focus");
    define(clear_key_focus, "clear-key-focus");
    define(internal_set_timer, "internal-set-timer");
    define(cancel_timer, "cancel-timer");
    define(get_view_at_point, "get-view-at-point");
}

}  // namespace vorn
