#include "boxes/text/raster_box.h"

#include <algorithm>

#include "boxes/core/rectangular_graphic.h"
#include "boxes/core/window_edge.h"
#include "boxes/text/flow.h"
#include "boxes/text/raster_text.h"
#include "boxes/text/selected_graphics.h"
#include "boxes/text/word_flow.h"

namespace vorn {

// Visits `first` to `last`, or to the end if `last` is not met.
template <class Visit>
static void for_siblings(Graphic* first, Graphic* last, const Visit& visit) {
    for (Graphic* sibling : chain(first)) {
        visit(sibling);
        if (sibling == last) return;
    }
}

static int process_rest_arg(RasterBox* self, Vector* arguments, int index) {
    auto* text = arguments->at(index).try_as<Text*>();
    if (!text) return self->process_rest_arg.of<Graphic>(arguments, index);
    self->append_object(make<RasterText>(text));
    return 1;
}

static void property_changed(RasterBox* self, Symbol* name, Any value) {
    if (name == "nobreak"_sym) self->invalidate_layout();
    self->property_changed.of<Graphic>(name, value);
}

// Layout

// Every rule asks for unlimited room, and the sum over a long page must not overflow.
constexpr int widest_request = 100 * unlimited_stretch;

// The nobreak that a paragraph read as it lays out its children, which a child that inherits it takes from
// here: a read of its own would climb the whole depth of the page, for each run and each paragraph. It is
// handed on only where the paragraph's read met no class's own get-property or get-property-ancestors, whose
// answer may change without a write, and it holds until a property is written or a link of a tree is edited.
struct NobreakOfParent {
    const Graphic* box = nullptr;
    bool nobreak = false;
    unsigned writes = 0;
    unsigned links = 0;
};

static thread_local NobreakOfParent laying_out_children;

// Answers the graphic's nobreak, and whether a child may take it from there.
static bool read_nobreak(const Graphic* self, bool& may_hand_on) {
    const NobreakOfParent& handed = laying_out_children;
    if (self->parent && self->parent == handed.box && handed.writes == property_writes() &&
        handed.links == link_edits() && reads_through_parent(self, "nobreak"_sym)) {
        may_hand_on = true;
        return handed.nobreak;
    }
    Any value;
    may_hand_on = read_from_cells(const_cast<Graphic*>(self), "nobreak"_sym, value);
    return !value.is_void() && value.is_true();
}

bool nobreak_of(const Graphic* self) {
    bool may_hand_on;
    return read_nobreak(self, may_hand_on);
}

template <class Body>
static void laying_out_children_of(RasterBox* self, const Body& body) {
    bool may_hand_on;
    const bool nobreak = read_nobreak(self, may_hand_on);
    const Graphic* giver = may_hand_on ? self : nullptr;
    with_value(laying_out_children, NobreakOfParent{giver, nobreak, property_writes(), link_edits()},
               [&] { body(nobreak); });
}

static void request_width(RasterBox* self) {
    if (can_skip_layout(self)) return;
    int least = 0;
    int natural = 0;
    laying_out_children_of(self, [&](bool nobreak) {
        for (Graphic* child : self->each_child()) {
            child->graphic_request_width();
            least = nobreak ? least + child->graphic_min_width : std::max(least, child->graphic_min_width);
            natural = std::min(natural + child->graphic_max_width(), widest_request);
        }
    });
    self->graphic_min_width = least;
    self->graphic_h_stretch = natural - least;
}

// A word that runs on from one child into the next, as "italic," does in "{italic italic}, larger", breaks
// before its start or not at all. The child that it starts in keeps room on its line for the rest, which is
// the first word of the next child's first run of text, if that starts at once.

static Graphic* first_of_runs(Graphic* graphic) {
    while (graphic && is_a<RasterBox>(graphic)) graphic = graphic->children;
    return graphic;
}

static RasterText* last_run(Graphic* graphic) {
    while (graphic && is_a<RasterBox>(graphic)) graphic = graphic->last_child();
    return try_cast<RasterText>(graphic);
}

static bool starts_in_word(const RasterText* run) {
    return run->text->length > 0 && run->text->txt->at(0) > ' ';
}

static bool ends_in_word(const RasterText* run) {
    return run->text->length > 0 && run->text->txt->at(run->text->length - 1) > ' ';
}

static int width_carried_on(Graphic* next) {
    auto* run = try_cast<RasterText>(first_of_runs(next));
    if (!run || !run->font || !starts_in_word(run)) return 0;
    Words word(run);
    return word.advance() ? word.width : 0;
}

// Where neither the child nor the next has changed, the room is what it was. Otherwise the paragraphs between
// the child and its last run are laid out again with it.
static void keep_room_after(Graphic* child) {
    Graphic* next = child->next;
    if (child->layout_valid && next->layout_valid) return;
    RasterText* run = last_run(child);
    if (!run) return;
    const int width = ends_in_word(run) ? width_carried_on(next) : 0;
    if (run->continuation_width == width) return;
    run->continuation_width = width;
    run->invalidate();  // where its last word was
    for (Graphic* graphic = run; graphic != child->parent; graphic = graphic->parent)
        graphic->layout_valid = false;
}

// A box is one item on its line, so it goes on to the next line with the word that runs on from it if the two
// do not fit together. An offset at the end of the line is one that no box fits after.
static void keep_box_with_next_word(Graphic* child, int width) {
    if (!child->next || !child->is_on_one_line() || child->f_offset == 0 || !is_a<RectangularGraphic>(child))
        return;
    if (child->l_offset + width_carried_on(child->next) > width)
        child->graphic_set_width(width, "f-offset"_key = width);
}

// From the top of a graphic to the top of its last line.
static int height_above_last_line(const Graphic* graphic) {
    return graphic->f_ascent + graphic->f_descent + graphic->m_height;
}

static void set_width(RasterBox* self, int width, Key<int> f_offset) {
    const int room = window_edge::room_within(width);
    if (self->layout_room != room) self->layout_valid = false;  // the children are offered other widths
    if (!start_flow(self, width, f_offset.value())) return;
    self->layout_room = room;
    self->paint_start = nullptr;

    // The children of a line that never breaks keep the whole width, or they would break it.
    int x = self->f_offset;
    int y = 0;
    Graphic* previous = nullptr;  // the child that runs into this line from above
    Graphic* first = nullptr;     // of those that start on it
    laying_out_children_of(self, [&](bool nobreak) {
        for (Graphic* child : self->each_child()) {
            if (!first) first = child;
            if (child->next) keep_room_after(child);  // and the last keeps what our parent has said
            const int child_width = nobreak ? width : window_edge::fitting_width(child, width);
            child->graphic_set_width(child_width, "f-offset"_key = x);
            if (!nobreak) keep_box_with_next_word(child, child_width);
            child->graphic_stretch_vertical(0);
            x = child->l_offset;
            if (child->is_on_one_line()) continue;

            self->m_height = 0;
            self->set_line_parameters(y, previous, first, child);
            y += height_above_last_line(child);
            previous = child;
            first = nullptr;
        }
    });
    self->l_offset = x;
    self->last_line = previous ? previous : first;
    self->set_line_parameters(y, previous, first, nullptr);
    if (previous) self->m_height = y - self->min_f_ascent - self->min_f_descent;
}

static void set_line_parameters(RasterBox* self, int y, Graphic* previous, Graphic* first, Graphic* last) {
    int ascent = previous ? previous->min_l_ascent : 0;
    int descent = previous ? previous->min_l_descent : 0;
    for_siblings(first, last, [&](Graphic* child) {
        ascent = std::max(ascent, child->min_f_ascent);
        descent = std::max(descent, child->min_f_descent);
    });

    if (previous) previous->graphic_set_vertical("l-ascent"_key = ascent, "l-descent"_key = descent);
    for_siblings(first, last, [&](Graphic* child) {
        child->graphic_set_vertical("f-ascent"_key = ascent, "f-descent"_key = descent);
        child->set_position("y"_key = y);
    });

    if (!previous) {
        self->min_f_ascent = ascent;
        self->min_f_descent = descent;
    }
    self->min_l_ascent = ascent;
    self->min_l_descent = descent;
}

// The lines that the children were last given: the first and the last line's ascent and descent.
struct HeldLines {
    int first[2];
    int last[2];

    explicit HeldLines(const Graphic* box)
        : first{box->f_ascent, box->f_descent}, last{box->l_ascent, box->l_descent} {}
};

// Hands the box's first line, its last line or both to the children that lie on them, and moves the lines
// below the first where that changed.
static void hand_on_lines(RasterBox* self, const HeldLines& held) {
    const bool first_changed = held.first[0] != self->f_ascent || held.first[1] != self->f_descent;
    const bool last_changed = held.last[0] != self->l_ascent || held.last[1] != self->l_descent;
    if (!first_changed && !last_changed) return;
    if (first_changed) self->paint_start = nullptr;  // the lines below the first move

    struct Line {
        Key<Any> ascent;
        Key<Any> descent;
    };
    const Line first_line{Key<Any>(self->f_ascent), Key<Any>(self->f_descent)};
    const Line last_line{Key<Any>(self->l_ascent), Key<Any>(self->l_descent)};
    const Line unchanged;

    const Line* start = first_changed ? &first_line : &unchanged;
    int y = 0;
    for (Graphic* child : chain(first_changed ? self->children : self->last_line)) {
        const bool ends_line = !child->is_on_one_line();
        const Line* end = ends_line && child == self->last_line ? &last_line : &unchanged;
        if (start != &unchanged || end != &unchanged)
            child->graphic_set_vertical(start->ascent, start->descent, end->ascent, end->descent);
        if (first_changed && start != &first_line) child->set_position_parameters("y-parent"_key = y);
        if (ends_line) {
            y += height_above_last_line(child);
            start = end;
        }
    }
}

// The children have had this pass, since their heights decide those of the lines. Where the width pass found
// nothing to do, they still hold the lines that an enclosing paragraph gave last, and finishing gives the box
// back its own: the children follow, since a paragraph that gives the box those lines again hands them on
// only where they differ from the box's.
static void stretch_vertical(RasterBox* self, int) {
    if (self->graphic_v_stretch != 0) error("Someone broke something");
    const bool kept_its_lines = self->layout_valid;
    const HeldLines held(self);
    self->graphic_finish_layout();
    if (kept_its_lines) hand_on_lines(self, held);
}

// An enclosing paragraph imposes the first and the last line. A child that lies on both hears of them in one
// call, or the work would double with every level of nesting. Where the first line keeps its height, no line
// moves, and only what lies on the last line hears of it: so a paragraph nested in many others is not walked
// again by each of them.
static void set_vertical(RasterBox* self, Key<Any> f_ascent, Key<Any> f_descent, Key<Any> l_ascent,
                         Key<Any> l_descent) {
    const HeldLines held(self);
    self->graphic_set_vertical.of<Graphic>(f_ascent, f_descent, l_ascent, l_descent);
    hand_on_lines(self, held);
}

// Painting. The children stand in reading order, each at the top of the line where it starts (a box may lie
// lower on its line, but none higher), so none after one whose line starts below the damage can meet it. A
// paint that begins no higher than the last one skips the children that ended above that one's top: so the
// bands of a large damaged box, and each step down a long page, visit the children that meet them and only a
// few others.

// Whether the children stand where this class's own line filling puts them: no pass that places them is
// another class's.
static bool fills_its_own_lines(RasterBox* self) {
    return self->graphic_set_width.body_code() == FunctionBody<set_width>::code() &&
           self->set_line_parameters.body_code() == FunctionBody<set_line_parameters>::code() &&
           self->graphic_stretch_vertical.body_code() == FunctionBody<stretch_vertical>::code() &&
           self->graphic_set_vertical.body_code() == FunctionBody<set_vertical>::code();
}

static Graphic* first_child_to_paint(RasterBox* self, int top) {
    Graphic* start = self->paint_start;
    const bool holds = start && start->parent == self && top >= self->paint_start_top;
    return holds ? start : self->children;
}

static void repaint(RasterBox* self, FRect* damage, GraphicContext* gc) {
    FRect* visible = draw_own_part(self, damage, gc);
    if (!visible) return;
    if (!fills_its_own_lines(self)) {
        for (Graphic* child : self->each_child()) child->repaint(visible, gc);
        return visible->free();
    }
    const int top = self->to_local_y(visible->top);
    Graphic* reaching_down = nullptr;  // the first child that reaches below the top
    Graphic* child = first_child_to_paint(self, top);
    for (; child && self->to_window_y(child->y) < visible->bottom; child = child->next) {
        if (!reaching_down && child->y + child->graphic_get_height() > top) reaching_down = child;
        child->repaint(visible, gc);
    }
    if (!reaching_down) reaching_down = child;
    self->paint_start = reaching_down;
    self->paint_start_top = top;
    visible->free();
}

// Selection

static bool starts_before(const Graphic* graphic, int x, int y) {
    return y >= 0 && (x >= graphic->f_offset || y >= graphic->f_ascent + graphic->f_descent);
}

// A point in no child, beside the lines or above a short box, goes to the last that is read before it.
static Graphic* pick_child(RasterBox* self, int x, int y) {
    Graphic* nearest = self->children;
    if (!starts_before(self, x, y)) return nearest;
    for (Graphic* child : self->each_child()) {
        if (child->y > y) break;
        if (child->contains_point(self->to_window_x(x), self->to_window_y(y))) return child;
        if (starts_before(child, x - child->x, y - child->y)) nearest = child;
    }
    return nearest;
}

static bool comes_before(Graphic* child, Graphic* other) {
    for (Graphic* sibling : chain(child))
        if (sibling == other) return true;
    return false;
}

static SelectedChildren selected_children(const RasterBox* self) {
    return {self->first_selected, self->last_selected};
}

// Every child between the two, of whatever kind, takes part; a box lying wholly between them finds one point
// above and one below itself.
static void selected(RasterBox* self, int start_x, int start_y, int stop_x, int stop_y) {
    self->selection->deselected();
    Graphic* first = self->pick_child(start_x, start_y);
    Graphic* last = self->pick_child(stop_x, stop_y);
    if (!first || !last) error("Selection failed ", self);
    if (!comes_before(first, last)) std::swap(first, last);
    self->first_selected = first;
    self->last_selected = last;

    select_children(selected_children(self), start_x, start_y, stop_x, stop_y);
}

static void deselected(RasterBox* self) {
    deselect_children(selected_children(self));
    self->first_selected = self->last_selected = nullptr;
}

static Text* copy_text(RasterBox* self) {
    return copied_text([=](CopiedText& copy) { copy_flow(selected_children(self), copy); });
}

void declare_raster_box() {
    Class<"RasterBox", RasterBox, Graphic>()
        .base(&RasterBox::selection)
        .field("last-line", &RasterBox::last_line)
        .field("first-selected", &RasterBox::first_selected)
        .field("last-selected", &RasterBox::last_selected)
        .field("paint-start", &RasterBox::paint_start)
        .field("paint-start-top", &RasterBox::paint_start_top)
        .init<init_as<Graphic>>()
        .override<property_changed>("property-changed")
        .override<process_rest_arg>("process-rest-arg")
        .override<do_nothing>("draw")
        .override<repaint>("repaint")
        .override<request_width>("graphic-request-width")
        .override<set_width>("graphic-set-width")
        .override<stretch_vertical>("graphic-stretch-vertical")
        .override<set_vertical>("graphic-set-vertical")
        .method<&RasterBox::set_line_parameters, set_line_parameters>("set-line-parameters")
        .method<&RasterBox::pick_child, pick_child>("pick-child")
        .override<selected>("selected")
        .override<deselected>("deselected")
        .override<copy_text>("copy-text");
    Class<"RasterPage", RasterPage, RasterBox>().base(&RasterPage::selector).init<init_as<RasterBox>>();
}

}  // namespace vorn
