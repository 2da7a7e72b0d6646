// Ready-made menus and dialogues.
//
// The popup_ procedures wait until their window is closed, and hand their rest arguments to it as properties.
// Without a parent view it appears over the view that has the focus.
#pragma once

#include "boxes/core/graphic.h"

namespace vorn {

struct MenuBar;
struct MenuItem;

PROCEDURE(menu_bar, MenuBar*(Rest items));
PROCEDURE(submenu, Any(Graphic* label, Rest items));
PROCEDURE(menu_item, MenuItem*(Graphic* label, Action* action));
PROCEDURE(active_menu_box, MenuBar*(Graphic* label, Rest items));  // the menu opens at the pointer

// These answer the symbol that they were closed with. An empty label leaves Cancel or Reset out.
PROCEDURE(popup_graphic, Any(Graphic* content, Key<View*, "parent-view">, Rest));
PROCEDURE(popup_dialogue, Any(Graphic* content, Key<View*, "parent-view">, Key<Text*, "ok">,
                              Key<Text*, "cancel">, Key<Text*, "reset">, Rest));

// Answers the line that was typed, or null if the user cancels.
PROCEDURE(popup_text_query,
          Text*(Any prompt, Key<int, "size">, Key<Text*, "prefix">, Key<View*, "parent-view">, Rest));

}  // namespace vorn
