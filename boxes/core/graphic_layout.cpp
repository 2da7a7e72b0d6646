// What every graphic does towards its layout, and how its place in the window follows from its parent's.
#include "boxes/core/graphic_methods.h"

namespace vorn::graphic_layout {

void invalidate_layout(Graphic* self) {
    self->invalidate();  // the old area, while it is still known
    self->layout_valid = false;
    if (self->parent) self->parent->child_layout_changed(self);
}

// A graphic whose layout is no longer valid has passed that on already, so the news stops there: a change
// deep in a tree costs the same however many paragraphs hold it.
void child_layout_changed(Graphic* self, Graphic*) {
    if (self->layout_valid) self->invalidate_layout();
}

void set_descendant_needs_layout(Graphic* self) {
    for (Graphic* graphic = self; graphic; graphic = graphic->parent) graphic->descendant_needs_layout = true;
}

void do_descendant_layout(Graphic* self) {
    for (Graphic* child : self->each_child()) {
        if (!child->layout_valid) error("You must override do-descendant-layout");
        if (child->descendant_needs_layout) child->do_descendant_layout();
    }
    self->descendant_needs_layout = false;
}

// Layout places each graphic as it finishes, children before their parents, and moves it as the parent fills
// its lines, so a placing that went on through the whole subtree every time would place a deep tree once for
// every level above each graphic. The children depend only on this window position and on the origin, and
// whatever changes the origin places them itself: where the position stays, they are where they were. While
// the parent is still being laid out, it will be placed again when it finishes, so the children wait for that
// and are placed once. They wait too while the parent's own children wait, as under a paragraph that keeps
// its layout and is handed its lines while its parent is being laid out. The state belongs to one pass:
// another thread's, or one that starts while this one waits under it, has its own.
static thread_local bool placing_a_finished_layout = false;

// Whether the graphic's invalidate is Graphic's, which asks for its box and nothing else.
static bool invalidates_plainly(const Graphic* graphic) {
    return graphic->invalidate.body_code() == graphic_invalidate_code();
}

// Whether the children of the graphic wait to be placed: while it is still being laid out, or while its own
// children wait.
static bool children_wait(const Graphic* graphic) {
    return !graphic->layout_valid || graphic->children_unplaced;
}

// A graphic whose parent's children wait is placed again, with all that holds it up to the one whose own
// parent does not wait, and that one asks for its old and its new box as it places them (move_in_window).
// Painting clips each graphic to the boxes of those that hold it, so while a pass runs, the boxes that such a
// graphic would ask for as it moves or finishes lie in those two: it asks for none, and leaves its parent
// marked, so that the placing above is sure to come. A class with an invalidate of its own still hears every
// call, and a program's own placement, which might place otherwise, turns this off while it is in a window.
static bool damage_shown_above(const Graphic* self) {
    const Graphic* parent = self->parent;
    return parent && !placing_a_finished_layout && children_wait(parent) && in_layout_pass() &&
           !window_places::any_own_placement();
}

static void leave_damage_above(Graphic* self) { self->parent->children_unplaced = true; }

// For the same reason such a graphic's place is left to be found: each move and the finish would place it
// only for the placing from above to place it again. The place is found when it is read (keep_place), from
// the parent's, and when the placing from above reaches it, which places its children too, since they were
// placed from the place it was left with. What a move would have shifted meanwhile is taken on before it is
// left, and a graphic that is found is not shifted (window_places.cpp).
static thread_local bool finding_a_left_place = false;

static bool places_plainly(const Graphic* graphic);

static void take_back_left_place(Graphic* self) {
    self->place_left = false;
    self->placed_at = window_places::now();
}

bool leaves_place_for_later(Graphic* self) {
    if (finding_a_left_place || !damage_shown_above(self) || !places_plainly(self)) {
        if (self->place_left) take_back_left_place(self);
        return false;
    }
    if (!self->place_left) {
        self->keep_place();
        self->place_left = true;
        self->placed_at = 0;  // never the moment, so that a read comes to find_left_place
        self->children_unplaced = true;
    }
    leave_damage_above(self);
    return true;
}

void find_left_place(Graphic* self) {
    take_back_left_place(self);
    with_value(finding_a_left_place, true, [=] { self->update_window_info(); });
}

// The three passes

void request_width(Graphic*) { error("graphic-request-width must be defined by subclasses of Graphic"); }

void set_width(Graphic*, int, Key<int>) {
    error("graphic-set-width must be defined by subclasses of Graphic");
}

void stretch_vertical(Graphic* self, int) {
    if (self->graphic_v_stretch != 0) error("Default graphic-stretch-vertical disallows v-stretch > 0");
    for (Graphic* child : self->each_child()) child->graphic_stretch_vertical(0);
    self->graphic_finish_layout();
}

void clear_vertical_parameters(Graphic* self) {
    self->min_f_ascent = self->min_f_descent = self->min_l_ascent = self->min_l_descent = 0;
    self->m_height = Graphic::on_one_line;
    self->l_offset = 0;
}

void finish_layout(Graphic* self) {
    self->f_ascent = self->min_f_ascent;
    self->f_descent = self->min_f_descent;
    self->l_ascent = self->min_l_ascent;
    self->l_descent = self->min_l_descent;
    self->update_window_info();
    if (invalidates_plainly(self) && damage_shown_above(self))
        leave_damage_above(self);
    else
        self->invalidate();
    self->layout_valid = true;
}

// Sizes

static int height_with(Graphic* self, int first_line, int last_line) {
    return self->is_on_one_line() ? first_line : first_line + self->m_height + last_line;
}

int get_height(Graphic* self) {
    return height_with(self, self->f_ascent + self->f_descent, self->l_ascent + self->l_descent);
}

int get_min_height(Graphic* self) {
    return height_with(self, self->min_f_ascent + self->min_f_descent,
                       self->min_l_ascent + self->min_l_descent);
}

int get_width(Graphic* self) { return self->graphic_width; }

// Moving. A keyword that is left out or void leaves its field alone.

static int given_or(Key<Any> keyword, int current) {
    return keyword.value().is_void() ? current : keyword.value().as<int>();
}

// Answers whether the field changed.
static bool update(int& field, int value) { return std::exchange(field, value) != value; }

// The window keeps one rectangle of damage, so one request for the old and new place gives what two would,
// at half the cost of finding the window. A class with an invalidate of its own hears of both.
static void show_move(Graphic* self) {
    if (!invalidates_plainly(self)) {
        self->invalidate();
        self->update_window_info();
        return self->invalidate();
    }
    if (damage_shown_above(self)) {
        leave_damage_above(self);
        return self->update_window_info();
    }
    Damage damage;
    damage.add_box_of(self);
    self->update_window_info();
    damage.add_box_of(self);
    request_repaint(self, damage);
}

void set_vertical(Graphic* self, Key<Any> f_ascent, Key<Any> f_descent, Key<Any> l_ascent,
                  Key<Any> l_descent) {
    if (!self->layout_valid) error("Whoops");
    const bool one_line = self->is_on_one_line();
    const int last_ascent = given_or(l_ascent, self->l_ascent);
    const int last_descent = given_or(l_descent, self->l_descent);
    const int first_ascent = given_or(f_ascent, one_line ? last_ascent : self->f_ascent);
    const int first_descent = given_or(f_descent, one_line ? last_descent : self->f_descent);

    bool changed = update(self->f_ascent, first_ascent);
    changed |= update(self->f_descent, first_descent);
    changed |= update(self->l_ascent, one_line ? first_ascent : last_ascent);
    changed |= update(self->l_descent, one_line ? first_descent : last_descent);
    if (changed) show_move(self);
}

static bool update_point(int& x_field, int& y_field, Key<Any> x, Key<Any> y) {
    const int new_x = given_or(x, x_field);
    const int new_y = given_or(y, y_field);
    const bool x_changed = update(x_field, new_x);
    return update(y_field, new_y) || x_changed;
}

void set_position(Graphic* self, Key<Any> x, Key<Any> y) {
    if (update_point(self->x, self->y, x, y)) show_move(self);
}

static bool shifts_children(Graphic* self);
static void shift_children_in_window(Graphic* self, int dx, int dy);

void set_origin(Graphic* self, Key<Any> x_origin, Key<Any> y_origin) {
    const int old_x_origin = self->x_origin;
    const int old_y_origin = self->y_origin;
    if (!update_point(self->x_origin, self->y_origin, x_origin, y_origin)) return;
    self->invalidate();
    const int dx = old_x_origin - self->x_origin;
    const int dy = old_y_origin - self->y_origin;
    if (!shifts_children(self))
        self->update_children_window_info();
    else if (!window_places::note_move_below(self, dx, dy))
        shift_children_in_window(self, dx, dy);
}

void set_position_parameters(Graphic* self, Key<Any> x_origin, Key<Any> y_origin, Key<Any> x, Key<Any> y) {
    self->set_position(x, y);
    self->set_origin(x_origin, y_origin);
}

void update_window_info(Graphic* self) {
    if (leaves_place_for_later(self)) return;
    Graphic* parent = self->parent;
    const int left = parent ? parent->to_window_x(self->x) : 0;
    const int top = parent ? parent->to_window_y(self->y) : 0;
    move_in_window(self, left, top,
                   {left, top, left + self->graphic_get_width(), top + self->graphic_get_height()});
}

static void place_children(Graphic* self) {
    self->children_unplaced = false;
    if (self->layout_valid || placing_a_finished_layout)
        self->update_children_window_info();
    else  // it is finishing, and its children are placed although it does not yet count as laid out
        with_value(placing_a_finished_layout, true, [=] { self->update_children_window_info(); });
}

void move_in_window(Graphic* self, int x_window, int y_window, WindowBox box) {
    Graphic* parent = self->parent;
    const bool waits = parent && children_wait(parent) && !placing_a_finished_layout;
    // It places what waited below it, which may have asked for no damage (damage_shown_above).
    const bool shows_damage_below = self->children_unplaced && !waits && !placing_a_finished_layout;
    Damage damage;
    if (shows_damage_below) damage.add_box_of(self);

    const bool moved = self->x_window() != x_window || self->y_window() != y_window;
    self->clip_rect()->assign(box.left, box.top, box.right, box.bottom);
    self->place_at(x_window, y_window);
    if (!moved && !self->children_unplaced) return;
    if (waits) {
        self->children_unplaced = parent->children_unplaced = true;
        return;
    }
    place_children(self);
    if (!shows_damage_below || !self->connected_to_root) return;
    // The new box, although a graphic that is finishing counts as laid out only once it has finished.
    damage.add(box.left, box.top, box.right, box.bottom);
    request_repaint(self, damage);
}

void update_children_window_info(Graphic* self) {
    for (Graphic* child : self->each_child()) child->update_window_info();
}

// Scrolling. A new origin moves everything inside by the same amount, and a graphic placed by the bodies here
// and in RectangularGraphic takes its place from its parent's by a rule that does not depend on where the
// parent lies: so where a laid-out subtree was placed by those bodies alone, its places are those it had,
// shifted, and scrolling moves them without asking each graphic its size and alignment again: in a window the
// move is only noted, and each graphic takes it on when its place is read (window_places.h). A graphic
// placed in some other way, by an override or while its layout waits, is placed as always, with its subtree.

static Word placement_that_shifts = 0;  // RectangularGraphic's update-window-info

void note_placement_that_shifts(Word code) { placement_that_shifts = code; }

static bool places_plainly(const Graphic* graphic) {
    const Word placement = graphic->update_window_info.body_code();
    return placement == FunctionBody<update_window_info>::code() || placement == placement_that_shifts;
}

static bool places_children_plainly(const Graphic* graphic) {
    return graphic->update_children_window_info.body_code() ==
           FunctionBody<update_children_window_info>::code();
}

static bool shifts_children(Graphic* self) {
    return self->layout_valid && !self->children_unplaced && places_children_plainly(self);
}

bool has_placement_of_its_own(const Graphic* graphic) {
    return !places_plainly(graphic) || !places_children_plainly(graphic);
}

static void shift_in_window(Graphic* graphic, int dx, int dy) {
    graphic->keep_place();
    graphic->shift_place(dx, dy);
}

static void shift_children_in_window(Graphic* self, int dx, int dy) {
    for (Graphic* child : self->each_child()) {
        if (places_plainly(child) && shifts_children(child)) {
            shift_in_window(child, dx, dy);
            shift_children_in_window(child, dx, dy);
        } else {
            child->update_window_info();
        }
    }
}

}  // namespace vorn::graphic_layout

namespace vorn {

void in_layout_of_its_own(Proc<void()>* body) {
    with_value(graphic_layout::placing_a_finished_layout, false,
               [=] { with_value(graphic_layout::finding_a_left_place, false, [=] { (*body)(); }); });
}

}  // namespace vorn
