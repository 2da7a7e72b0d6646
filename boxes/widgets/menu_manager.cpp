#include "boxes/widgets/menu_manager.h"

#include "boxes/core/scrollbar.h"
#include "boxes/core/view.h"
#include "boxes/widgets/menu_item.h"

namespace vorn {

MenuManager* menu_manager_of(Graphic* graphic) { return graphic->property<MenuManager*>("menu-manager"_sym); }

// The bar's item holds the grab, because an item of a pane can lose its window while the tree stays open. The
// panes' own views are handlers too, but are kept out: a release on a border must reach the holder.
void MenuManager::hold_pointer() {
    if (!active) return;
    View* window = traversal->item->enclosing_view();
    if (!window) return end_menu_traversal();
    window->grab_pointer(traversal->item, closure([this](Graphic* handler) -> int {
                             return (is_a<MenuItem>(handler) || is_a<FScrollbar>(handler)) &&
                                    menu_manager_of(handler) == this;
                         }));
}

static void init_level(MenuTraversal* self, Menu* menu, MenuItem* item, Graphic* chosen_through) {
    self->menu = menu;
    self->item = item;
    self->i = chosen_through;
}

static void clear_choice(MenuTraversal* level) {
    if (level->item) level->item->de_select(level->i);
    level->item = nullptr;
    level->i = nullptr;
}

static void close_levels(MenuTraversal* outermost) {
    for (MenuTraversal* level : chain(outermost)) {
        clear_choice(level);
        if (auto* pane = try_cast<MenuPane>(level->menu)) pane->hide();
    }
}

static void open_cascade(MenuTraversal* level, int x, int y) {
    MenuPane* pane = level->item->cascade;
    level->next = make<MenuTraversal>(pane, nullptr, nullptr);
    if (x >= 0)
        pane->show_at(level->menu, level->item, level->i, x, y);
    else
        pane->show(level->menu, level->item, level->i);
}

static void begin_menu_traversal(MenuManager* self, Menu* menu, MenuItem* item, Graphic* chosen_through,
                                 Key<int> x, Key<int> y) {
    self->traversal = make<MenuTraversal>(menu, item, chosen_through);
    if (item->cascade)
        open_cascade(self->traversal, x.value_or(MenuPane::beside_item), y.value_or(MenuPane::beside_item));
    self->active = true;
}

static void end_menu_traversal(MenuManager* self) {
    self->active = false;
    close_levels(std::exchange(self->traversal, nullptr));
}

static MenuTraversal* level_of(MenuManager* manager, Menu* menu) {
    for (MenuTraversal* level : chain(manager->traversal))
        if (level->menu == menu) return level;
    error("internal error");
}

static void set_leaf_item(MenuManager* self, Menu* menu, MenuItem* item, Graphic* chosen_through) {
    MenuTraversal* level = level_of(self, menu);
    clear_choice(level);
    close_levels(std::exchange(level->next, nullptr));
    level->item = item;
    level->i = chosen_through;
    if (MenuPane* pane = item->cascade; pane && !pane->view) open_cascade(level, pane->x, pane->y);
}

void declare_menu_manager() {
    Class<"MenuTraversal", MenuTraversal>()
        .field("next", &MenuTraversal::next)
        .field("menu", &MenuTraversal::menu)
        .field("item", &MenuTraversal::item)
        .field("i", &MenuTraversal::i)
        .init<init_level>();

    Class<"MenuManager", MenuManager>()
        .field("traversal", &MenuManager::traversal)
        .field("active", &MenuManager::active)
        .init<do_nothing>()
        .method<&MenuManager::begin_menu_traversal, begin_menu_traversal>("begin-menu-traversal")
        .method<&MenuManager::end_menu_traversal, end_menu_traversal>("end-menu-traversal")
        .method<&MenuManager::set_leaf_item, set_leaf_item>("set-leaf-item");
}

}  // namespace vorn
