#include "boxes/core/graphic.h"

#include <algorithm>

#include "boxes/core/event_handler.h"
#include "boxes/core/graphic_methods.h"
#include "boxes/core/view.h"
#include "gui/graphic_context.h"
#include "host/primitives.h"
#include "kernel/access.h"
#include "runtime/hooks.h"

namespace vorn {

// Construction

static void init(Graphic* self, Rest rest) {
    self->placed_box = make<FRect>();
    self->placed_at = window_places::now();
    self->process_rest_args(rest.vector);
}

// The cast from any passes a word through unchecked, so a word would be taken for a reference to a graphic;
// it is shown as the number it holds, as a page shows it.
Graphic* child_from(Any value) { return value.is<Word>() ? obj_to_graphic(value) : value.as<Graphic*>(); }

static int process_rest_arg(Graphic* self, Vector* arguments, int index) {
    if (const int taken = take_keyword(self, arguments, index)) return taken;
    const Any argument = arguments->at(index);
    if (auto* nested = argument.try_as<Vector*>())
        self->process_rest_args(nested);
    else
        self->append_object(child_from(argument));
    return 1;
}

static Graphic* process_rest_args(Graphic* self, Vector* arguments) {
    for (int index = 0; index < arguments->length;) {
        const int taken = self->process_rest_arg(arguments, index);
        if (taken <= 0) error("Illegal extra argument to ", self);
        index += taken;
    }
    return self;
}

static Graphic* cast_to(Graphic*, Any value) { return obj_to_graphic(value); }

static Any vorn_source(Graphic* self) { error("No vorn-source-list method for ", self); }

// Properties

static Any get_property_ancestors(Graphic* self) { return self->parent; }

static void property_changed(Graphic* self, Symbol* name, Any value) {
    for (Graphic* child : self->each_child())
        if (!child->has_property_local(name)) child->property_changed(name, value);
}

// Painting

void Damage::add(int left, int top, int right, int bottom) {
    const auto limited = [](int coordinate) { return std::clamp(coordinate, 0, 32767); };
    left = limited(left), top = limited(top), right = limited(right), bottom = limited(bottom);
    if (right <= left || bottom <= top) return;
    if (empty()) {
        *this = {left, top, right, bottom};
        return;
    }
    this->left = std::min(this->left, left);
    this->top = std::min(this->top, top);
    this->right = std::max(this->right, right);
    this->bottom = std::max(this->bottom, bottom);
}

void Damage::add_box_of(const Graphic* graphic) {
    if (!graphic->layout_valid || !graphic->connected_to_root) return;
    const FRect* box = graphic->clip_rect();
    add(box->left, box->top, box->right, box->bottom);
}

// A layout pass moves most of the graphics of a long page, and each asks for its old and new place. The
// requests for the pass's own window are united as they come and given once when it ends, since the window
// would unite them anyway; finding the window and taking the display's lock for each took a quarter of a
// resize. Requests for other windows go at once. A pass that starts while this one waits under it, as a
// dialog's does, first gives what this one has, and so does each wait for an event, so that nothing waits
// behind a pass that waits.
struct RepaintsOfAPass {
    View* view;
    Damage damage;
};

static thread_local RepaintsOfAPass* pass_repaints = nullptr;

static void give(View* view, const Damage& damage) {
    if (!damage.empty())
        HInvalRect(cast<RootFrame>(view), damage.left, damage.top, damage.right, damage.bottom);
}

static void give_pass_repaints() {
    if (!pass_repaints) return;
    give(pass_repaints->view, std::exchange(pass_repaints->damage, {}));
}

void uniting_repaints(View* view, Proc<void()>* body) {
    give_pass_repaints();
    RepaintsOfAPass pass{view, {}};
    with_value(pass_repaints, &pass,
               [&] { try_finally([&] { (*body)(); }, [&] { give(view, pass.damage); }); });
}

void request_repaint(Graphic* self, const Damage& damage) {
    if (damage.empty()) return;
    View* root = graphic_tree::root_of(self);
    if (pass_repaints && pass_repaints->view == root)
        pass_repaints->damage.add(damage.left, damage.top, damage.right, damage.bottom);
    else
        give(root, damage);
}

static void invalidate(Graphic* self) {
    Damage damage;
    damage.add_box_of(self);
    request_repaint(self, damage);
}

Word graphic_invalidate_code() { return FunctionBody<invalidate>::code(); }

static Any invalidate_rectangle(Graphic* self, FRect* area) {
    if (!self->connected_to_root) return {};
    Damage damage;
    damage.add(self->to_window_x(area->left), self->to_window_y(area->top), self->to_window_x(area->right),
               self->to_window_y(area->bottom));
    request_repaint(self, damage);
    return {};
}

static void draw(Graphic*, GraphicContext*) {
    error("draw method must be overridden by subclasses of Graphic");
}

FRect* draw_own_part(Graphic* self, FRect* damage, GraphicContext* gc) {
    if (!overlaps(damage, self->clip_rect())) return nullptr;
    FRect* visible = make_intersection(damage, self->clip_rect());
    gc->set_clip_rect_global(visible);
    gc->set_x(self->to_window_x(0));
    gc->set_y(self->to_window_y(0));
    self->draw(gc);

    damage->intersect(self->clip_rect(), visible);  // drawing may have narrowed the clip
    return visible;
}

static void repaint(Graphic* self, FRect* damage, GraphicContext* gc) {
    FRect* visible = draw_own_part(self, damage, gc);
    if (!visible) return;
    for (Graphic* child : self->each_child()) child->repaint(visible, gc);
    visible->free();
}

// Finding the graphic under the pointer

static int contains_point(Graphic* self, int x_window, int y_window) {
    if (!self->clip_rect()->contains_point(x_window, y_window)) return false;
    const int x = self->to_local_x(x_window);
    const int y = self->to_local_y(y_window);
    const int first_line_bottom = self->f_ascent + self->f_descent;
    const int last_line_top = self->is_on_one_line() ? 0 : first_line_bottom + self->m_height;
    const bool before_start = y < first_line_bottom && x < self->f_offset;
    const bool after_end = y > last_line_top && x > self->l_offset;
    return !before_start && !after_end;
}

static Graphic* topmost_child_at(Graphic* self, WindowEvent* event, Graphic* below) {
    Graphic* topmost = nullptr;
    for (Graphic* child = self->children; child && child != below; child = child->next)
        if (child->contains_point(event->x, event->y)) topmost = child;
    return topmost;
}

// A child that answers null, as a drag image does, lets the pointer through to those under it.
static Graphic* pick(Graphic* self, WindowEvent* event) {
    for (Graphic* child = nullptr; (child = topmost_child_at(self, event, child));)
        if (Graphic* hit = child->pick(event)) return hit;
    event->hit = whole_object(self);
    return self;
}

Graphic* get_hit_body(Event* event) { return cast<Graphic>(event->hit); }

static Graphic* handler(Graphic* self) {
    for (Graphic* graphic = self; graphic; graphic = graphic->parent)
        if (auto* events = try_cast<EventHandler>(graphic); events && events->is_active()) return graphic;
    return nullptr;
}

static Any transform_event_to_local(Graphic* self, WindowEvent* event) {
    event->x = self->to_local_x(event->x);
    event->y = self->to_local_y(event->y);
    return {};
}

Values<int, int> transform_coordinates_body(Graphic* from, int x, int y, Graphic* to) {
    if (from == to) return {x, y};
    const auto [screen_x, screen_y] = screen_coordinates(from, x, y);
    return local_coordinates(to, screen_x, screen_y);
}

// Timers

static Word set_timer(Graphic* self, int milliseconds, Key<int> repeat) {
    return internal_set_timer(self, milliseconds, repeat.value());
}

static Graphic* timer_event_handler(Graphic* self) {
    if (self->connected_to_root) return self->timer();
    HDeleteTimerFrame(to_word(self));
    return nullptr;
}

// A graphic's place in the window, which a scroll may have moved since it was written.

void Graphic::shift_place(int dx, int dy) const {
    if (!dx && !dy) return;
    placed_x += dx;
    placed_y += dy;
    placed_box->assign(placed_box->left + dx, placed_box->top + dy, placed_box->right + dx,
                       placed_box->bottom + dy);
}

template <auto field>
using PlaceField = std::remove_cvref_t<decltype(std::declval<Graphic&>().*field)>;

template <auto field>
static PlaceField<field> placed(Graphic* self) {
    self->keep_place();
    return self->*field;
}

template <auto field>
static PlaceField<field> place(Graphic* self, PlaceField<field> value) {
    self->keep_place();
    return self->*field = value;
}

template <auto field>
static FieldThrough placed_through(const char* reader, const char* writer) {
    return {intern(reader), intern(writer),
            [](Word part) { return Any(placed<field>(from_word<Graphic*>(part))); },
            [](Word part, Any value) {
                return Any(place<field>(from_word<Graphic*>(part), value.as<PlaceField<field>>()));
            }};
}

// A program that writes a link itself changes the tree as link_in and link_out do: the moves noted in the
// trees on both sides are taken on first (window_places.h), and a root or an inherited value found for the
// links they had is found again.
template <auto field>
static Graphic* relink(Graphic* self, Graphic* linked) {
    graphic_tree::count_link_edit();
    window_places::settle_tree_of(self);
    if (linked) window_places::settle_tree_of(linked);
    // What is linked in is placed under its parent from then on, even a copy.
    if constexpr (field == &Graphic::parent)
        self->placed_apart = false;
    else if (linked)
        linked->placed_apart = false;
    return self->*field = linked;
}

template <auto field>
static FieldThrough relinked_through(const char* writer) {
    return {nullptr, intern(writer), nullptr, [](Word part, Any value) {
                return Any(relink<field>(from_word<Graphic*>(part), value.as<Graphic*>()));
            }};
}

static void reach_links_through_procedures() {
    define<relink<&Graphic::parent>>("set-graphic-parent");
    define<relink<&Graphic::children>>("set-graphic-children");
    define<relink<&Graphic::next>>("set-graphic-next");
    Type* graphic = type_of<Graphic*>();
    reach_field_through(graphic, "parent", relinked_through<&Graphic::parent>("set-graphic-parent"));
    reach_field_through(graphic, "children", relinked_through<&Graphic::children>("set-graphic-children"));
    reach_field_through(graphic, "next", relinked_through<&Graphic::next>("set-graphic-next"));
}

// A copy keeps the original's parent but is not one of its children, so a scroll moves the original and not
// the copy, which keeps the place it was copied with. The box they share is the original's: it moves as the
// original takes on a scroll.
static void keep_copy_in_place(Object* original, Object* copy) {
    const Graphic* source = try_cast<Graphic>(original);
    if (!source) return;
    source->keep_place();
    Graphic* graphic = try_cast<Graphic>(copy);
    graphic->placed_x = source->placed_x;
    graphic->placed_y = source->placed_y;
    graphic->placed_at = source->placed_at;
    graphic->placed_apart = true;
}

static void reach_places_through_procedures() {
    define<placed<&Graphic::placed_x>>("graphic-x-window");
    define<placed<&Graphic::placed_y>>("graphic-y-window");
    define<placed<&Graphic::placed_box>>("graphic-clip-rect");
    define<place<&Graphic::placed_x>>("set-graphic-x-window");
    define<place<&Graphic::placed_y>>("set-graphic-y-window");
    define<place<&Graphic::placed_box>>("set-graphic-clip-rect");
    Type* graphic = type_of<Graphic*>();
    reach_field_through(graphic, "x-window",
                        placed_through<&Graphic::placed_x>("graphic-x-window", "set-graphic-x-window"));
    reach_field_through(graphic, "y-window",
                        placed_through<&Graphic::placed_y>("graphic-y-window", "set-graphic-y-window"));
    reach_field_through(graphic, "clip-rect",
                        placed_through<&Graphic::placed_box>("graphic-clip-rect", "set-graphic-clip-rect"));
}

void declare_graphic() {
    hooks.before_dispatching = give_pass_repaints;
    hooks.copied_instance = keep_copy_in_place;
    namespace layout = graphic_layout;
    namespace tree = graphic_tree;

    Class<"Graphic", Graphic, PropertyList>()
        .field("next", &Graphic::next)
        .field("parent", &Graphic::parent)
        .field("children", &Graphic::children)
        .field("x-origin", &Graphic::x_origin)
        .field("y-origin", &Graphic::y_origin)
        .field("x", &Graphic::x)
        .field("y", &Graphic::y)
        .field("x-window", &Graphic::placed_x)
        .field("y-window", &Graphic::placed_y)
        .field("clip-rect", &Graphic::placed_box)
        .field("graphic-min-width", &Graphic::graphic_min_width)
        .field("graphic-h-stretch", &Graphic::graphic_h_stretch)
        .field("graphic-width", &Graphic::graphic_width)
        .field("f-offset", &Graphic::f_offset)
        .field("f-ascent", &Graphic::f_ascent)
        .field("f-descent", &Graphic::f_descent)
        .field("m-height", &Graphic::m_height)
        .field("l-offset", &Graphic::l_offset)
        .field("l-ascent", &Graphic::l_ascent)
        .field("l-descent", &Graphic::l_descent)
        .field("min-f-ascent", &Graphic::min_f_ascent)
        .field("min-f-descent", &Graphic::min_f_descent)
        .field("min-l-ascent", &Graphic::min_l_ascent)
        .field("min-l-descent", &Graphic::min_l_descent)
        .field("graphic-v-stretch", &Graphic::graphic_v_stretch)
        .bit("layout-valid?", BIT(layout_valid))
        .bit("descendant-needs-layout?", BIT(descendant_needs_layout))
        .bit("connected-to-root?", BIT(connected_to_root))
        .field("last-appended", &Graphic::last_appended)
        .field("layout-room", &Graphic::layout_room)
        .init<init>()
        .override<get_property_ancestors>("get-property-ancestors")
        .override<property_changed>("property-changed")
        .method<&Graphic::clone_graphic, tree::clone_graphic>("clone-graphic")
        .method<&Graphic::process_rest_arg, process_rest_arg>("process-rest-arg")
        .method<&Graphic::process_rest_args, process_rest_args>("process-rest-args")
        .method<&Graphic::cast_to, cast_to>("cast-to")
        .method<&Graphic::notify_root_connection, tree::notify_root_connection>("notify-root-connection")
        .method<&Graphic::on_root_connection, do_nothing>("on-root-connection")
        .method<&Graphic::on_root_disconnection, do_nothing>("on-root-disconnection")
        .method<&Graphic::append_object, tree::append_object>("append-object")
        .method<&Graphic::insert_object, tree::insert_object>("insert-object")
        .method<&Graphic::remove_object, tree::remove_object>("remove-object")
        .method<&Graphic::replace_object, tree::replace_object>("replace-object")
        .method<&Graphic::raise_child, tree::raise_child>("raise-child")
        .method<&Graphic::lower_child, tree::lower_child>("lower-child")
        .method<&Graphic::contains_point, contains_point>("contains-point")
        .method<&Graphic::find_root, tree::find_root>("find-root")
        .method<&Graphic::invalidate, invalidate>("invalidate")
        .method<&Graphic::invalidate_rectangle, invalidate_rectangle>("invalidate-rectangle")
        .method<&Graphic::invalidate_layout, layout::invalidate_layout>("invalidate-layout")
        .method<&Graphic::child_layout_changed, layout::child_layout_changed>("child-layout-changed")
        .method<&Graphic::do_descendant_layout, layout::do_descendant_layout>("do-descendant-layout")
        .method<&Graphic::set_descendant_needs_layout, layout::set_descendant_needs_layout>(
            "set-descendant-needs-layout")
        .method<&Graphic::draw, draw>("draw")
        .method<&Graphic::graphic_request_width, layout::request_width>("graphic-request-width")
        .method<&Graphic::graphic_set_width, layout::set_width>("graphic-set-width")
        .method<&Graphic::graphic_stretch_vertical, layout::stretch_vertical>("graphic-stretch-vertical")
        .method<&Graphic::graphic_clear_vertical_parameters, layout::clear_vertical_parameters>(
            "graphic-clear-vertical-parameters")
        .method<&Graphic::graphic_finish_layout, layout::finish_layout>("graphic-finish-layout")
        .method<&Graphic::graphic_set_vertical, layout::set_vertical>("graphic-set-vertical")
        .method<&Graphic::set_position, layout::set_position>("set-position")
        .method<&Graphic::set_origin, layout::set_origin>("set-origin")
        .method<&Graphic::set_position_parameters, layout::set_position_parameters>("set-position-parameters")
        .method<&Graphic::graphic_get_height, layout::get_height>("graphic-get-height")
        .method<&Graphic::graphic_get_min_height, layout::get_min_height>("graphic-get-min-height")
        .method<&Graphic::graphic_get_width, layout::get_width>("graphic-get-width")
        .method<&Graphic::update_window_info, layout::update_window_info>("update-window-info")
        .method<&Graphic::update_children_window_info, layout::update_children_window_info>(
            "update-children-window-info")
        .method<&Graphic::pick, pick>("pick")
        .method<&Graphic::handler, handler>("handler")
        .method<&Graphic::transform_event_to_local, transform_event_to_local>("transform-event-to-local")
        .method<&Graphic::repaint, repaint>("repaint")
        .method<&Graphic::timer_event_handler, timer_event_handler>("timer-event-handler")
        .method<&Graphic::timer, do_nothing>("timer")
        .method<&Graphic::set_timer, set_timer>("set-timer")
        .method<&Graphic::vorn_source, vorn_source>("vorn-source");
    note_parent_as_ancestors(FunctionBody<get_property_ancestors>::code());
    reach_places_through_procedures();
    reach_links_through_procedures();
    define(get_hit, "get-hit");
    define(transform_coordinates, "transform-coordinates");
}

}  // namespace vorn
