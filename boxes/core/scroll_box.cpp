#include "boxes/core/scroll_box.h"

#include "boxes/core/scrollbar.h"
#include "boxes/core/view.h"
#include "boxes/core/window_edge.h"
#include "kernel/invoke.h"

namespace vorn {

static void child_layout_changed(ScrollFrame* self, Graphic*) { self->invalidate_layout(); }

// The contents are laid out to the frame's width as though they were not scrolled. When that edge moves
// across something wider than the frame, such a box keeps its width, but the prose inside it does not: the
// box sees the other room to the window's edge, and lays out again what that changes.

static int room_of(ScrollFrame* self, int width) { return width - self->x_origin; }

static void set_frame_width(ScrollFrame* self, int width) {
    window_edge::with_room(room_of(self, width), [=] { self->rectangular_set_width.of<Frame>(width); });
}

static void lay_out_descendants(ScrollFrame* self) {
    window_edge::with_room(room_of(self, self->width), [=] { self->do_descendant_layout.of<Frame>(); });
}

// In a direction that scrolls, the frame asks for no room and takes all there is.
static void add_bars(ScrollBox* box) {
    Symbol* type = box->local_property("type"_sym, "both"_sym);
    box->has_vertical = is_one_of(type, "both"_sym, "vertical"_sym);
    box->has_horizontal = is_one_of(type, "both"_sym, "horizontal"_sym);
    if (box->has_vertical) {
        box->add_object(box->vscroll, 0, 1);
        box->view->set_property("descent"_key = 1, "v-stretch"_key = unlimited_stretch);
    }
    if (box->has_horizontal) {
        box->add_object(box->hscroll, 1, 0);
        box->view->set_property("width"_key = 0, "h-stretch"_key = unlimited_stretch);
    }
}

static void init(ScrollBox* self, Graphic* contents, Key<Any> x, Key<Any> y, Key<Action*> init_action,
                 Rest rest) {
    if (!x.value().is_void() || !y.value().is_void())
        error("x and y are obsolete arguments to scrollbox; use init-action instead");
    self->Table::init(rest);
    self->init_action = init_action.value();
    self->view = make<ScrollFrame>("valign"_key = "top"_sym);
    self->vscroll = make<FScrollbar>("vertical"_sym, FScrollbarWidth.get());
    self->hscroll = make<FScrollbar>("horizontal"_sym, FScrollbarWidth.get());
    self->view->append_object(contents)->set_position("x"_key = 0, "y"_key = 0);
    self->add_object(self->view, 0, 0);
    add_bars(self);
}

static void fit_bar(FScrollbar* bar, int visible, int whole, int page) {
    bar->set_scroll_parameters("min"_key = 0, "max"_key = whole, "pagesize"_key = page);
    if (visible < whole)
        bar->show();
    else
        bar->hide();
}

static void stretch_vertical(ScrollBox* self, int extra_height) {
    self->rectangular_stretch_vertical.of<Table>(extra_height);

    Graphic* contents = self->contents();  // null once they have been given to another parent
    if (self->has_vertical) {
        const int height = self->view->graphic_get_height();
        const int overlap = 2 * text_line_height(self);
        fit_bar(self->vscroll, height, contents ? contents->graphic_get_height() : 0, height - overlap);
    }
    if (self->has_horizontal) {
        const int width = self->view->graphic_get_width();
        fit_bar(self->hscroll, width, contents ? contents->graphic_get_width() : 0, width / 2);
    }
    if (Action* action = std::exchange(self->init_action, nullptr)) (*action)(self);
}

static Graphic* contents(ScrollBox* self) { return self->view->children; }

static Graphic* replace_contents(ScrollBox* self, Graphic* new_contents) {
    Graphic* old_contents = self->contents();
    if (old_contents) self->view->remove_object(old_contents);
    self->view->append_object(new_contents);
    return old_contents;
}

static void scroll(ScrollBox* self, Symbol* direction, int value) {
    if (direction == "vertical"_sym)
        self->view->set_position_parameters("y-origin"_key = value);
    else
        self->view->set_position_parameters("x-origin"_key = value);
}

// Asks the frame rather than the box, which is still being laid out when `init-action` scrolls it.
static void finish_layout(ScrollBox* box) {
    if (box->view->layout_valid) return;
    if (View* window = box->enclosing_view()) window->do_layout();
}

static bool is_in_use(const ScrollBox* box, const FScrollbar* bar) {
    return bar->is_vertical() ? box->has_vertical : box->has_horizontal;
}

static void move_bar(ScrollBox* box, FScrollbar* bar, int value) {
    if (is_in_use(box, bar)) bar->set_scroll_parameters("value"_key = value);
}

static void scroll_to(ScrollBox* self, Key<int> x, Key<int> y) {
    finish_layout(self);
    if (x.value_or(-1) >= 0) move_bar(self, self->hscroll, x.value());
    if (y.value_or(-1) >= 0) move_bar(self, self->vscroll, y.value());
}

static void scroll_dimension_to_include(ScrollBox* self, FScrollbar* bar, int position) {
    if (position < 0 || !is_in_use(self, bar)) return;
    const int visible = bar->length();
    if (position >= bar->value + visible)
        move_bar(self, bar, position - visible + 1);
    else if (position < bar->value)
        move_bar(self, bar, position);
}

static bool scroll_to_include(ScrollBox* self, Key<int> x, Key<int> y) {
    if (!self->layout_valid) return false;
    self->scroll_dimension_to_include(self->hscroll, x.value_or(-1));
    self->scroll_dimension_to_include(self->vscroll, y.value_or(-1));
    return true;
}

static void scroll_to_object(ScrollBox* self, Graphic* target, Key<int> vertical_only,
                             Key<int> horizontal_only) {
    finish_layout(self);
    const auto [x, y] = transform_coordinates(target, target->x_origin, target->y_origin, self->view);
    if (!vertical_only.value()) move_bar(self, self->hscroll, x);
    if (!horizontal_only.value()) move_bar(self, self->vscroll, y);
}

static int get_vertical_position(ScrollBox* self) { return self->vscroll->value; }
static int get_horizontal_position(ScrollBox* self) { return self->hscroll->value; }

ScrollBox* scrollbox_body(Graphic* contents, Key<Any, "x"> x, Key<Any, "y"> y, Rest rest) {
    const int action = find_keyword_index(rest.vector, "init-action"_sym);
    return make<ScrollBox>(contents, "x"_key = x, "y"_key = y,
                           "init-action"_key = action < 0 ? nullptr : rest[action].as<Action*>(), rest);
}

void declare_scroll_box() {
    Class<"ScrollFrame", ScrollFrame, Frame>()
        .init<init_as<Frame>>()
        .override<child_layout_changed>("child-layout-changed")
        .override<set_frame_width>("rectangular-set-width")
        .override<lay_out_descendants>("do-descendant-layout");

    Class<"ScrollBox", ScrollBox, Table>()
        .field("vscroll", &ScrollBox::vscroll)
        .field("hscroll", &ScrollBox::hscroll)
        .field("view", &ScrollBox::view)
        .field("init-action", &ScrollBox::init_action)
        .bit("has-horizontal?", BIT(has_horizontal))
        .bit("has-vertical?", BIT(has_vertical))
        .init<init>()
        .override<stretch_vertical>("rectangular-stretch-vertical")
        .method<&ScrollBox::contents, contents>("contents")
        .method<&ScrollBox::replace_contents, replace_contents>("replace-contents")
        .method<&ScrollBox::Scroll, scroll>("Scroll")
        .method<&ScrollBox::scroll_to, scroll_to>("scroll-to")
        .method<&ScrollBox::scroll_dimension_to_include, scroll_dimension_to_include>(
            "scroll-dimension-to-include", BA_PRIVATE)
        .method<&ScrollBox::scroll_to_include, scroll_to_include>("scroll-to-include")
        .method<&ScrollBox::scroll_to_object, scroll_to_object>("scroll-to-object")
        .method<&ScrollBox::get_vertical_position, get_vertical_position>("get-vertical-position")
        .method<&ScrollBox::get_horizontal_position, get_horizontal_position>("get-horizontal-position");

    define(scrollbox, "scrollbox");
}

}  // namespace vorn
