// A window. It is the root of a tree of graphics, the frame that the host sends the window's events to, and
// the container of last resort for whatever is selected in it.
//
// Its `width` and `ascent` properties follow the client area, and `x` and `y` hold that area's place on the
// screen. Its other properties are the defaults that everything in the window inherits.
//
// A pointer event is offered to the GuiManager first, and then goes to the handler under the pointer. From a
// press to its release, the graphic that was pressed has a grab and no other handler hears of the pointer.
#pragma once

#include "boxes/core/drag_container.h"
#include "boxes/core/frame.h"

namespace vorn {

struct View;
using CloseAction = Proc<void(View*)>;

// Tells which handlers besides the one that holds it may have the pointer during a grab.
using GrabFilter = Proc<int(Graphic*)>;

struct View : Frame {
    EventHandler* keyboard_focus;
    WindowEvent* event;       // reused for the notices that the view sends itself
    int focus;                // whether the window has the keyboard
    Symbol* modal_loop_flag;  // null while a modal loop waits
    int destroyed;
    GraphicContext* gc;
    bool no_repaint : 1;
    int : 0;
    Text* vorn_window_type;  // the name that its place and size are remembered under, if any
    CloseAction* close_action;
    Base<RootFrame> root;
    Base<DragContainer> container;

    INIT(Graphic* content, View* parent, Key<int, "window-type">, Key<int, "decorate?">, Key<int, "center?">,
         Key<Text*, "vorn-window-type">, Key<CloseAction*, "close-action">, Key<GraphicContext*, "gc">, Rest);
    METHOD(do_layout, void());
    METHOD(show, void());
    METHOD(hide, void());
    METHOD(destroy, void());  // destroying the last window ends the program
    METHOD(set_caption, void(Text* caption));
    METHOD(ButtonDblClkEventHandler, void(PointerEvent*));
    METHOD(grab_pointer, void(Graphic* graphic, GrabFilter* filter));
    METHOD(x_deliver_enter_leave, void(Graphic* hit));
    METHOD(request_key_focus, Any(Graphic* graphic));
    METHOD(clear_key_focus, void());
    METHOD(enter_modal_loop, Symbol*());  // dispatches events until exit_modal_loop gives it an answer
    METHOD(exit_modal_loop, void(Symbol* answer));

    // Destroys a view that was never meant to be shown, which does not count as the last window.
    void discard();

    // The window does not paint while the body runs.
    template <class Body>
    void without_repainting(const Body& body) {
        const bool previous = no_repaint;
        no_repaint = true;
        try_finally(body, [&] { no_repaint = previous; });
    }
};

inline Global<Graphic*> pointer_grab;
inline Global<GrabFilter*> pointer_grab_filter;
inline Global<Graphic*> pointer_focus;  // the handler that last had `enter`
inline Global<View*> the_focus_view;    // the last to get the keyboard
inline Global<View*> the_browser_view;  // the last pressed of those with the property `browser-view?`

void release_pointer_grab();

// Makes the window `the-browser-view`, as a press in it does.
void note_browser_window(View* window);

View* required_view(Graphic* graphic);  // raises for a graphic that is in no window

// Set by the inspector, which is shown the graphic under a press of the right button. It answers false while
// it is not open.
inline bool (*inspect_pressed_graphic)(Graphic* graphic) = nullptr;

// Set by the browser. Escape pressed in a window stops what waits there for the user, such as a Save As,
// wherever the keyboard is in the window; it answers whether something was stopped.
inline bool (*stop_waiting_in)(View* window) = nullptr;

PROCEDURE(get_view, View*(Graphic* graphic));  // null outside a window
PROCEDURE(browser_view, View*());
PROCEDURE(focus_view, View*());
PROCEDURE(get_view_at_point, View*(int screen_x, int screen_y));
PROCEDURE(screen_coordinates, Values<int, int>(Graphic* graphic, int local_x, int local_y));
PROCEDURE(local_coordinates, Values<int, int>(Graphic* graphic, int screen_x, int screen_y));

PROCEDURE(request_key_focus, void(Graphic* graphic));
PROCEDURE(clear_key_focus, void(Graphic* graphic));
PROCEDURE(button_name, Symbol*(PointerEvent* event));  // `left`, `middle` or `right`

// An action that ends the modal loop of the window that its argument is in.
PROCEDURE(modal_loop_exit, Action*(Symbol* answer));

PROCEDURE(internal_set_timer, Word(Object* target, int delay, int period));
PROCEDURE(cancel_timer, void(Word handle));

}  // namespace vorn
