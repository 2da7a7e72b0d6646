// Menus are tables of items: a bar is a row, and a pane is a column in a window of its own, which exists only
// while the pane is open.
//
// A bar and the panes that cascade from it form a tree with one MenuManager. Items find their menu and that
// manager through the inherited properties `menu` and `menu-manager`.
#pragma once

#include "boxes/core/table.h"

namespace vorn {

struct MenuItem;
struct MenuManager;

struct Menu : Table {
    MenuManager* manager;  // of a bar; a pane belongs to whichever tree opens it
    int vertical;

    INIT(int vertical, Rest items_and_properties);
    METHOD(set_menu_properties, void());
};

struct MenuBar : Menu {
    INIT(Rest);
};

// Shows only its label, which opens a pane of the other arguments.
struct PopupMenu : MenuBar {
    INIT(Key<Graphic*, "label">, Key<Any, "popup-at-cursor?">, Rest);
};

struct MenuPane : Menu {
    static constexpr int beside_item = -1;

    View* view;  // null while the pane is closed
    int x;       // the screen point of the last show_at, or beside_item; these hide Graphic's position
    int y;

    INIT(Rest);
    METHOD(create_view, void(View* parent));
    METHOD(show, void(Menu* from, MenuItem* item, Graphic* opener));
    METHOD(show_at, void(Menu* from, MenuItem* item, Graphic* opener, int x, int y));
    METHOD(hide, void());
};

// Scrolls in a window as high as its local property `height`, if it has one.
struct ScrollingMenuPane : MenuPane {
    int height;  // as of the last opening

    INIT(Rest);
};

}  // namespace vorn
