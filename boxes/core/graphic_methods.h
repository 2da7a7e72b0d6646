// The bodies of Graphic's methods, which are too many for one file. Only their registration names them;
// everyone else calls through the method table.
#pragma once

#include "boxes/core/graphic.h"

// graphic.cpp
namespace vorn {

// Damage in window coordinates, as a window keeps it: one rectangle, which an empty one leaves alone.
struct Damage {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    void add(int left, int top, int right, int bottom);
    void add_box_of(const Graphic* graphic);  // where it is shown, if it is
};

// Asks the graphic's window to paint the damage again.
void request_repaint(Graphic* self, const Damage& damage);

// The code of Graphic's invalidate, which a class that asks for more overrides.
Word graphic_invalidate_code();

}  // namespace vorn

// graphic_tree.cpp
namespace vorn::graphic_tree {

Graphic* clone_graphic(Graphic* self);
void notify_root_connection(Graphic* self, bool connected);
Graphic* append_object(Graphic* self, Graphic* child);
Graphic* insert_object(Graphic* self, Graphic* child, Key<Graphic*> before, Key<Any> after);
void remove_object(Graphic* self, Graphic* child);
Graphic* replace_object(Graphic* self, Graphic* old_child, Graphic* new_child);
void raise_child(Graphic* self, Graphic* child);
void lower_child(Graphic* self, Graphic* child);
View* find_root(Graphic* self);

// Before any link changes: a root or an inherited value found for the links there were is found again.
void count_link_edit();

// What the graphic's find-root answers, found at once for a sibling of the graphic asked last.
View* root_of(Graphic* self);

}  // namespace vorn::graphic_tree

// graphic_layout.cpp
namespace vorn::graphic_layout {

void invalidate_layout(Graphic* self);
void child_layout_changed(Graphic* self, Graphic* child);
void do_descendant_layout(Graphic* self);
void set_descendant_needs_layout(Graphic* self);
void request_width(Graphic* self);
void set_width(Graphic* self, int width, Key<int> f_offset);
void stretch_vertical(Graphic* self, int extra_height);
void clear_vertical_parameters(Graphic* self);
void finish_layout(Graphic* self);
void set_vertical(Graphic* self, Key<Any> f_ascent, Key<Any> f_descent, Key<Any> l_ascent,
                  Key<Any> l_descent);
int get_height(Graphic* self);
int get_min_height(Graphic* self);
int get_width(Graphic* self);
void set_position(Graphic* self, Key<Any> x, Key<Any> y);
void set_origin(Graphic* self, Key<Any> x_origin, Key<Any> y_origin);
void set_position_parameters(Graphic* self, Key<Any> x_origin, Key<Any> y_origin, Key<Any> x, Key<Any> y);
void update_window_info(Graphic* self);
void update_children_window_info(Graphic* self);

// Sets the window position, and the children's when it has changed.
void move_in_window(Graphic* self, int x_window, int y_window);

// Names a body of update-window-info that, like Graphic's, places a graphic by a rule that does not depend on
// where its parent lies, so that scrolling may shift what it placed.
void note_placement_that_shifts(Word code);

// Whether a program's body places the graphic or its children, where the library's rule does not.
bool has_placement_of_its_own(const Graphic* graphic);

}  // namespace vorn::graphic_layout
