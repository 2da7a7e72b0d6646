// Buttons and menu items made from C++. A command is a lambda without parameters.
#pragma once

#include <concepts>

#include "boxes/widgets/button.h"
#include "boxes/widgets/menu_item.h"

namespace vorn {

inline Graphic* labelled_button(Text* label, Action* action) {
    return make<Button>("label"_key = obj_to_graphic(label), "action"_key = action);
}

inline Graphic* labelled_item(Text* label, Action* action) {
    return make<MenuAction>("label"_key = obj_to_graphic(label), "action"_key = action);
}

template <std::invocable Command>
Graphic* labelled_button(Text* label, Command command) {
    return labelled_button(label, closure([=](Any) { command(); }));
}

template <std::invocable Command>
Graphic* labelled_item(Text* label, Command command) {
    return labelled_item(label, closure([=](Any) { command(); }));
}

}  // namespace vorn
