#include "boxes/widgets/menu_item.h"

#include "boxes/core/defaults.h"
#include "boxes/core/scrollbar.h"
#include "boxes/core/view.h"
#include "boxes/widgets/menu_manager.h"
#include "elaborate/syntax/no_method.h"
#include "gui/graphic_context.h"

namespace vorn {

static Menu* menu_of(Graphic* graphic) { return graphic->property<Menu*>("menu"_sym); }

static bool is_pane(const Menu* menu) { return menu && menu->vertical; }

// Null while the item's tree is closed.
static MenuManager* active_manager_of(MenuItem* item) {
    MenuManager* manager = menu_manager_of(item);
    return manager && manager->active ? manager : nullptr;
}

// The holder of the grab also gets the events that happen outside the tree.
static bool happened_in(MenuItem* item, PointerEvent* event) {
    Graphic* hit = get_hit(event);
    return hit && same_object(hit->handler(), item);
}

static void init_item(MenuItem* self, Graphic* label, Rest rest) {
    self->Hbox::init(rest);
    self->append_object(label);
    self->append_object(make<MenuItemGlue>());
}

static void highlight(MenuItem* item) {
    if (!menu_of(item)->local_property<bool>("highlight?"_sym)) return;
    item->set_property("background"_key = pc_blue, "color"_key = white);
    item->invalidate();
}

static void de_select(MenuItem* self, Graphic* chosen_through) {
    if (self->property<bool>("highlight?"_sym) && chosen_through->parent)
        self->set_property("background"_key = chosen_through->parent->get_property("background"_sym),
                           "color"_key = black);
    self->invalidate();
}

static void enter(MenuItem* self, WindowEvent*) {
    MenuManager* manager = active_manager_of(self);
    if (!manager) return;
    manager->set_leaf_item(menu_of(self), self, self);
    highlight(self);
}

// While the tree is open every press comes to the holder of the grab. A pane's scroll bar needs its own, and
// then has the pointer to itself until the release.
static void pass_press_to_scroll_bar(MenuItem* holder, PointerEvent* event) {
    auto* bar = try_cast<FScrollbar>(pointer_focus.get());
    if (!bar || bar->hidden) return;
    event->x = holder->to_window_x(event->x);
    event->y = holder->to_window_y(event->y);
    bar->transform_event_to_local(event);
    bar->enclosing_view()->grab_pointer(bar, nullptr);
    bar->events->pointer_press(event);
}

static void pointer_press(MenuItem* self, PointerEvent* event) {
    MenuManager* manager = menu_manager_of(self);
    if (!manager) return;
    if (manager->active) return pass_press_to_scroll_bar(self, event);

    Menu* menu = menu_of(self);
    if (menu->local_property<bool>("popup-at-cursor?"_sym)) {
        const auto [x, y] = screen_coordinates(self, event->x, event->y);
        manager->begin_menu_traversal(menu, self, self, "x"_key = x, "y"_key = y);
    } else {
        manager->begin_menu_traversal(menu, self, self);
    }
    manager->hold_pointer();
    highlight(self);
}

// The holder of the grab hears of Escape, which closes the whole tree however it was opened.
static void key_press(MenuItem* self, KeyEvent* event) {
    MenuManager* manager = active_manager_of(self);
    if (!manager || event->key != FEscKey) return;
    manager->end_menu_traversal();
    release_pointer_grab();
}

static void leave_release_to_subclass(MenuItem*, PointerEvent*) { no_method(); }

static void init_submenu(SubMenu* self, Key<Graphic*> label, Key<MenuPane*> cascade, Rest rest) {
    if (cascade.value()) {
        self->MenuItem::init(label.value(), rest);
        self->cascade = cascade.value();
    } else {
        self->MenuItem::init(label.value());
        self->cascade = make<MenuPane>(rest);
    }
    self->append_object(make<MenuItemHCascadeMarker>());
}

static void release_submenu(SubMenu* self, PointerEvent* event) {
    MenuManager* manager = active_manager_of(self);
    if (!manager) return;
    if (happened_in(self, event))
        manager->hold_pointer();
    else
        manager->end_menu_traversal();
}

static void init_action(MenuAction* self, Key<Graphic*> label, Key<Action*> action, Key<Any> value,
                        Rest rest) {
    self->MenuItem::init(label.value(), rest);
    self->thunk = action.value();
    self->value = value.value();
}

static void leave_action(MenuAction* self, WindowEvent*) { self->de_select(self); }

static void release_action(MenuAction* self, PointerEvent* event) {
    MenuManager* manager = active_manager_of(self);
    if (!manager) return;
    manager->end_menu_traversal();
    if (self->thunk && happened_in(self, event)) (*self->thunk)(self->value);
}

static void init_marker(MenuItemHCascadeMarker* self) { self->SimpleGraphic::init(); }

static void find_marker_menu(MenuItemHCascadeMarker* self) { self->menu = menu_of(self); }

static Values<int, int> marker_size(MenuItemHCascadeMarker* self) {
    if (!is_pane(self->menu)) return {0, 0};
    return {11, 14};
}

static void draw_marker(MenuItemHCascadeMarker* self, GraphicContext* gc) {
    if (!is_pane(self->menu)) return;
    const int middle = self->graphic_get_height() / 2;
    gc->fill_triangle(4, middle - 3, 4, middle + 3, 7, middle, self->get_property("color"_sym));
}

static void init_glue(MenuItemGlue* self) { self->hglue::init(); }

static void request_glue_width(MenuItemGlue* self) {
    self->min_width = 0;
    self->h_stretch = is_pane(menu_of(self)) ? unlimited_stretch : 0;
}

void declare_menu_item() {
    Class<"MenuItemHCascadeMarker", MenuItemHCascadeMarker, SimpleGraphic>()
        .field("menu", &MenuItemHCascadeMarker::menu)
        .init<init_marker>()
        .override<find_marker_menu>("on-root-connection")
        .override<draw_marker>("draw")
        .override<marker_size>("layout");

    Class<"MenuItemGlue", MenuItemGlue, hglue>().init<init_glue>().override<request_glue_width>(
        "rectangular-request-width");

    Class<"MenuItem", MenuItem, Hbox>()
        .base(&MenuItem::events)
        .field("cascade", &MenuItem::cascade)
        .init<init_item>()
        .method<&MenuItem::de_select, de_select>("de-select")
        .override<enter>("enter")
        .override<do_nothing>("leave")
        .override<pointer_press>("pointer-press")
        .override<key_press>("key-press")
        .override<leave_release_to_subclass>("pointer-release");

    Class<"SubMenu", SubMenu, MenuItem>().init<init_submenu>().override<release_submenu>("pointer-release");

    Class<"MenuAction", MenuAction, MenuItem>()
        .field("thunk", &MenuAction::thunk)
        .field("value", &MenuAction::value)
        .init<init_action>()
        .override<leave_action>("leave")
        .override<release_action>("pointer-release");
}

}  // namespace vorn
