// Which panes of a menu tree are open, and which item is chosen in each.
//
// While the tree is open, an item of its bar holds the pointer grab. The grab's filter lets the tree's other
// items see the pointer, in whichever window they are, so the holder gets only the presses and whatever
// happens outside them.
#pragma once

#include "boxes/widgets/menu.h"

namespace vorn {

// One open menu.
struct MenuTraversal : Object {
    MenuTraversal* next;  // the pane that it has opened
    Menu* menu;
    MenuItem* item;  // null while none is chosen
    Graphic* i;      // what the item was chosen through

    INIT(Menu* menu, MenuItem* item, Graphic* chosen_through);
};

struct MenuManager : Object {
    MenuTraversal* traversal;  // starts with the bar
    int active;

    INIT();
    METHOD(begin_menu_traversal,
           void(Menu* menu, MenuItem* item, Graphic* chosen_through, Key<int, "x">, Key<int, "y">));
    METHOD(end_menu_traversal, void());
    METHOD(set_leaf_item, void(Menu* menu, MenuItem* item, Graphic* chosen_through));

    // Every release ends the grab, so one that leaves the tree open must call this.
    void hold_pointer();
};

// Null for a graphic that is in no menu tree, and for one in a closed pane.
MenuManager* menu_manager_of(Graphic* graphic);

}  // namespace vorn
