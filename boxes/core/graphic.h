// The visual object. Graphics form trees, and the root of a tree that is on the screen is a View.
//
// A graphic has the shape of a piece of running text. A box is the special case that lies on one line.
//
//                    f_offset +----------------+  f_ascent + f_descent
//     +-----------------------+                |
//     |                                        |  m_height, or on_one_line
//     |                +-----------------------+
//     +----------------+ l_offset                 l_ascent + l_descent
//
// Layout runs from the root in three passes, each of which a parent calls on its children from within its
// own:
//
//     graphic_request_width      sets graphic_min_width and graphic_h_stretch
//     graphic_set_width          breaks lines; sets the min_ metrics, m_height, l_offset
//                                and graphic_v_stretch
//     graphic_stretch_vertical   shares out spare height, and ends with graphic_finish_layout
//
// A change never lays out or draws. It invalidates, and the window's next repaint does the work.
#pragma once

#include "boxes/core/property_list.h"
#include "boxes/core/window_places.h"
#include "host/contract.h"

namespace vorn {

struct GraphicContext;
struct Source;
struct View;

struct Graphic : PropertyList {
    static constexpr int on_one_line = -1;

    Graphic* next;
    Graphic* parent;
    Graphic* children;  // in drawing order, so the last is on top
    int x_origin;       // the local point that is shown at the window position; changing it scrolls
    int y_origin;
    int x;  // in the parent's local coordinates
    int y;
    // The place in the window as last written: programs and C++ read it through x_window(), y_window() and
    // clip_rect(), which first bring it up to date after a scroll (window_places.h).
    mutable int placed_x;
    mutable int placed_y;
    FRect* placed_box;  // the graphic's own box in the window, not cut down to its parent's
    int graphic_min_width;
    int graphic_h_stretch;
    int graphic_width;
    int f_offset;
    int f_ascent;
    int f_descent;
    int m_height;
    int l_offset;
    int l_ascent;
    int l_descent;
    int min_f_ascent;
    int min_f_descent;
    int min_l_ascent;
    int min_l_descent;
    int graphic_v_stretch;
    bool layout_valid : 1;
    bool descendant_needs_layout : 1;  // although this graphic keeps its size
    bool connected_to_root : 1;
    bool children_unplaced : 1;  // not placed in the window since this graphic moved; programs do not see it
    mutable unsigned placed_at : 24;  // when the place above was last brought up to date; nor this
    bool placed_apart : 1;            // a copy that is not among its parent's children, so no scroll moves it
    mutable bool place_left : 1;      // a pass left its place to be found when read or placed; nor this
    int : 0;
    Graphic* last_appended;  // where last_child() starts looking; may be stale
    int layout_room;         // the room to the window's edge that the last width pass had (window_edge.h)

    INIT(Rest children_and_properties);
    METHOD(clone_graphic, Graphic*());
    METHOD(process_rest_arg, int(Vector* arguments, int index));  // answers how many elements it took
    METHOD(process_rest_args, Graphic*(Vector* arguments));
    METHOD(cast_to, Graphic*(Any value));
    METHOD(notify_root_connection, void(bool connected));
    METHOD(on_root_connection, void());
    METHOD(on_root_disconnection, void());
    METHOD(append_object, Graphic*(Graphic* child));  // answers the child, which is a new Nothing for null
    METHOD(insert_object, Graphic*(Graphic* child, Key<Graphic*, "before">, Key<Any, "after">));
    METHOD(remove_object, void(Graphic* child));
    METHOD(replace_object, Graphic*(Graphic* old_child, Graphic* new_child));
    METHOD(raise_child, void(Graphic* child));
    METHOD(lower_child, void(Graphic* child));
    METHOD(contains_point, int(int x_window, int y_window));
    METHOD(find_root, View*());
    METHOD(invalidate, void());
    METHOD(invalidate_rectangle, Any(FRect* local_area));
    METHOD(invalidate_layout, void());
    METHOD(child_layout_changed, void(Graphic* child));
    METHOD(do_descendant_layout, void());
    METHOD(set_descendant_needs_layout, void());
    METHOD(draw, void(GraphicContext* gc));  // in local coordinates, and without the children
    METHOD(graphic_request_width, void());
    METHOD(graphic_set_width, void(int width, Key<int, "f-offset">));
    METHOD(graphic_stretch_vertical, void(int extra_height));
    METHOD(graphic_clear_vertical_parameters, void());
    METHOD(graphic_finish_layout, void());
    METHOD(graphic_set_vertical,
           void(Key<Any, "f-ascent">, Key<Any, "f-descent">, Key<Any, "l-ascent">, Key<Any, "l-descent">));
    METHOD(set_position, void(Key<Any, "x">, Key<Any, "y">));
    METHOD(set_origin, void(Key<Any, "x-origin">, Key<Any, "y-origin">));
    METHOD(set_position_parameters,
           void(Key<Any, "x-origin">, Key<Any, "y-origin">, Key<Any, "x-parent">, Key<Any, "y-parent">));
    METHOD(graphic_get_height, int());
    METHOD(graphic_get_min_height, int());
    METHOD(graphic_get_width, int());
    METHOD(update_window_info, void());
    METHOD(update_children_window_info, void());
    METHOD(pick, Graphic*(WindowEvent* event));  // the deepest graphic there, also left in the event's `hit`
    METHOD(handler, Graphic*());                 // the nearest active EventHandler, from here upwards
    METHOD(transform_event_to_local, Any(WindowEvent* event));
    METHOD(repaint, void(FRect* damage, GraphicContext* gc));
    METHOD(timer_event_handler, Graphic*());
    METHOD(timer, Graphic*());
    METHOD(set_timer, Word(int milliseconds, Key<int, "repeat">));
    METHOD(vorn_source, Any());

    // for (Graphic* child : self->each_child()). The body must leave the child where it is.
    Chain<Graphic> each_child() const { return chain(children); }
    Graphic* last_child() const;  // null without children; takes constant time while they are only appended

    View* enclosing_view() const;  // null for a graphic that is in no window

    bool is_on_one_line() const { return m_height < 0; }
    int graphic_max_width() const { return graphic_min_width + graphic_h_stretch; }

    int x_window() const { return keep_place(), placed_x; }
    int y_window() const { return keep_place(), placed_y; }
    FRect* clip_rect() const { return keep_place(), placed_box; }
    // A place that a pass left to be found later has a stamp that is never the moment.
    void keep_place() const {
        if (placed_at != window_places::now()) [[unlikely]]
            window_places::bring_up_to_date(this);
    }
    // Moves the place as last written, box and all, without bringing it up to date first.
    void shift_place(int dx, int dy) const;
    // Writes the window position, which is up to date from then on; the box is written in place.
    void place_at(int x_window, int y_window) {
        keep_place();
        placed_x = x_window;
        placed_y = y_window;
    }

    int to_window_x(int local_x) const { return local_x - x_origin + x_window(); }
    int to_window_y(int local_y) const { return local_y - y_origin + y_window(); }
    int to_local_x(int window_x) const { return window_x + x_origin - x_window(); }
    int to_local_y(int window_y) const { return window_y + y_origin - y_window(); }
};

// Draws the graphic itself where it meets the damage, and answers the part of the damage that its children
// can meet, which the caller frees; null where the graphic meets none of it. A repaint is this, and then each
// child's repaint.
FRect* draw_own_part(Graphic* graphic, FRect* damage, GraphicContext* gc);

// What a button, a timer or a menu item calls.
using Action = Proc<void(Any)>;

// The initializer of a class that only hands its arguments to its base: .init<init_as<Frame>>()
template <class BaseClass>
void init_as(BaseClass* self, Rest rest) {
    self->BaseClass::init(rest);
}

PROCEDURE(get_hit, Graphic*(Event* event));
PROCEDURE(set_properties_from_vector, void(Graphic* graphic, Vector* keywords));

// A point of one graphic in the coordinates of another, which may be in another window.
PROCEDURE(transform_coordinates, Values<int, int>(Graphic* from, int x, int y, Graphic* to));

// Something that shows the value. Casting a value to Graphic ends up here too.
PROCEDURE(obj_to_graphic, Graphic*(Any value));
PROCEDURE(source_to_graphic, Any(Source* source));

// A value given to be shown as a child: a graphic itself, or anything that casts to one.
Graphic* child_from(Any value);

// For the passes of layout that the body starts while another pass waits, as under a dialog about its error.
void in_layout_of_its_own(Proc<void()>* body);

// How many times a link of any tree has been made or broken, so that what was found by climbing a tree can be
// known to hold still.
unsigned link_edits();

// Runs a layout pass of the view, whose window is asked once at the end for all that the pass asked it to
// paint again (graphic.cpp).
void uniting_repaints(View* view, Proc<void()>* body);

}  // namespace vorn
