// The entries of a menu. A press opens the tree, entering an item makes it the choice in its menu, and the
// release decides: on an action it runs the action, on a submenu it leaves the tree open, and anywhere else
// it closes the tree.
#pragma once

#include "boxes/core/event_handler.h"
#include "boxes/widgets/menu.h"

namespace vorn {

struct MenuItem : Hbox {
    MenuPane* cascade;  // the pane that it opens, or null
    Base<EventHandler> events;

    INIT(Graphic* label, Rest);
    METHOD(de_select, void(Graphic* chosen_through));
};

// Without a `cascade`, the other arguments are the items of a new pane.
struct SubMenu : MenuItem {
    INIT(Key<Graphic*, "label">, Key<MenuPane*, "cascade">, Rest);
};

struct MenuAction : MenuItem {
    Action* thunk;  // may be null
    Any value;      // its argument

    INIT(Key<Graphic*, "label">, Key<Action*, "action">, Key<Any, "value">, Rest);
};

// The arrow at the end of a submenu in a pane, and the space that pushes it there. Neither takes room in a
// bar.
struct MenuItemHCascadeMarker : SimpleGraphic {
    Menu* menu;

    INIT();
};

struct MenuItemGlue : hglue {
    INIT();
};

}  // namespace vorn
