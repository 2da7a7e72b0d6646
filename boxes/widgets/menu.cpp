#include "boxes/widgets/menu.h"

#include "boxes/core/defaults.h"
#include "boxes/core/scroll_box.h"
#include "boxes/core/scrollbar.h"
#include "boxes/core/view.h"
#include "boxes/widgets/menu_item.h"
#include "boxes/widgets/menu_manager.h"

namespace vorn {

constexpr int cascade_rise =
    4;  // the pane's border and margin, so that its first item is level with its opener
constexpr int distance_from_point = 2;

static void init_menu(Menu* self, int vertical, Rest rest) {
    self->vertical = vertical;
    self->set_menu_properties();
    self->Table::init(rest);
    self->set_one_property("menu"_sym, self);
}

static void set_menu_properties(Menu* self) {
    self->set_property("spacing"_key = 2, "background"_key = gray, "border-width"_key = 2,
                       "border-style"_key = "raised"_sym, "highlight?"_key = true,
                       "font-family"_key = "sans-serif"_text, "font-bold?"_key = true,
                       "font-size"_key = default_font_size);
}

static Graphic* append_object(Menu* self, Graphic* item) {
    return self->vertical ? self->add_object(item, self->nrows, 0) : self->add_object(item, 0, self->ncols);
}

static void init_bar(MenuBar* self, Rest rest) {
    self->manager = make<MenuManager>();
    self->set_one_property("menu-manager"_sym, self->manager);
    self->Menu::init(false, rest, "spacing"_key = 10, "margin"_key = 2);
}

static void init_popup_menu(PopupMenu* self, Key<Graphic*> label, Key<Any> at_cursor, Rest rest) {
    auto* title = make<SubMenu>("label"_key = label, "cascade"_key = make<MenuPane>(rest));
    self->MenuBar::init(title, "background"_key = Any(), "border-width"_key = 0);
    if (at_cursor.value().is_true()) self->set_one_property("popup-at-cursor?"_sym, true);
}

static void init_pane(MenuPane* self, Rest rest) {
    self->x = self->y = MenuPane::beside_item;
    self->Menu::init(true, rest, "spacing"_key = 2, "margin"_key = 2);
}

template <class... Properties>
static View* make_menu_window(Graphic* contents, View* parent, const Properties&... properties) {
    return make<View>(contents, parent, "window-type"_key = FMenuWindow, "decorate?"_key = false,
                      properties...);
}

static void create_view(MenuPane* self, View* parent) { self->view = make_menu_window(self, parent); }

static void create_scrolling_view(ScrollingMenuPane* self, View* parent) {
    const Any height = self->get_property_local("height"_sym);
    if (height.is_void()) return self->create_view.of<MenuPane>(parent);

    self->height = height.as<int>();
    auto* box = make<ScrollBox>(self, "type"_key = "vertical"_sym, "background"_key = gray);
    box->vscroll->after_each_release(closure([=](Any) {
        if (MenuManager* manager = menu_manager_of(self)) manager->hold_pointer();
    }));
    self->view = make_menu_window(box, parent, "height"_key = height);
}

static void open_window(MenuPane* pane, Graphic* opener, int screen_x, int screen_y) {
    pane->create_view(opener->enclosing_view());
    pane->view->set_one_property("menu-manager"_sym, menu_manager_of(opener));
    pane->view->set_position("x"_key = screen_x, "y"_key = screen_y);
    pane->view->show();
}

static void show(MenuPane* self, Menu* from, MenuItem*, Graphic* opener) {
    self->x = self->y = MenuPane::beside_item;
    const auto [x, y] = from->vertical
                            ? screen_coordinates(opener, opener->graphic_get_width(), -cascade_rise)
                            : screen_coordinates(opener, 0, opener->graphic_get_height());
    open_window(self, opener, x, y);
}

static void show_at(MenuPane* self, Menu*, MenuItem*, Graphic* opener, int x, int y) {
    self->x = x;
    self->y = y;
    open_window(self, opener, x + distance_from_point, y + distance_from_point);
}

static void hide(MenuPane* self) {
    View* window = std::exchange(self->view, nullptr);
    if (!window) return;
    window->hide();
    window->destroy();
}

void declare_menu() {
    Class<"Menu", Menu, Table>()
        .field("manager", &Menu::manager)
        .field("vertical?", &Menu::vertical)
        .init<init_menu>()
        .override<append_object>("append-object")
        .method<&Menu::set_menu_properties, set_menu_properties>("set-menu-properties");

    Class<"MenuBar", MenuBar, Menu>().init<init_bar>();
    Class<"PopupMenu", PopupMenu, MenuBar>().init<init_popup_menu>().override<do_nothing>(
        "set-menu-properties");

    Class<"MenuPane", MenuPane, Menu>()
        .field("view", &MenuPane::view)
        .field("x", &MenuPane::x)
        .field("y", &MenuPane::y)
        .init<init_pane>()
        .method<&MenuPane::create_view, create_view>("create-view")
        .method<&MenuPane::show, show>("show")
        .method<&MenuPane::show_at, show_at>("show-at")
        .method<&MenuPane::hide, hide>("hide");

    Class<"ScrollingMenuPane", ScrollingMenuPane, MenuPane>()
        .field("height", &ScrollingMenuPane::height)
        .init<init_as<MenuPane>>()
        .override<create_scrolling_view>("create-view");
}

}  // namespace vorn
