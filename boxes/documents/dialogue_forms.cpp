#include "boxes/documents/dialogue_forms.h"

#include "boxes/documents/layout_forms.h"
#include "boxes/text/text_field.h"
#include "boxes/widgets/button.h"
#include "boxes/widgets/input_box.h"
#include "boxes/widgets/menu.h"
#include "boxes/widgets/menu_item.h"
#include "boxes/widgets/popup.h"

namespace vorn {

constexpr int default_query_size = 40;  // characters

MenuBar* menu_bar_body(Rest items) { return make<MenuBar>(items); }

Any submenu_body(Graphic* label, Rest items) {
    return make<SubMenu>("label"_key = label, "cascade"_key = make<MenuPane>(items));
}

MenuItem* menu_item_body(Graphic* label, Action* action) {
    return make<MenuAction>("label"_key = label, "action"_key = action);
}

MenuBar* active_menu_box_body(Graphic* label, Rest items) {
    return make<PopupMenu>("label"_key = label, "popup-at-cursor?"_key = true, items);
}

static InputBox* input_box_around(Graphic* content) {
    auto* box = make<InputBox>();
    box->append_object(content);
    return box;
}

static Any dialogue(Graphic* content) {
    InputBox* box = input_box_around(content);
    return make<Vbox>(box, make<Hbox>(commit_button(obj_to_graphic("OK"_text), box),
                                      reset_button(obj_to_graphic("Reset"_text), box)));
}

static Graphic* lone_cancel_button() { return center(cancel_button(obj_to_graphic("Cancel"_text))); }

// The border and the background are left to `popup`.
static Vbox* panel(Graphic* content, Graphic* buttons) {
    return make<Vbox>(content, buttons, "spacing"_key = 20, "margin"_key = 10);
}

Any popup_graphic_body(Graphic* content, Key<View*, "parent-view"> parent, Rest rest) {
    return popup(panel(content, lone_cancel_button()), "parent-view"_key = parent, rest);
}

static Graphic* label_unless_empty(Text* label) { return length_of(label) ? obj_to_graphic(label) : nullptr; }

Any popup_dialogue_body(Graphic* content, Key<View*, "parent-view"> parent, Key<Text*, "ok"> ok,
                        Key<Text*, "cancel"> cancel, Key<Text*, "reset"> reset, Rest rest) {
    InputBox* box = input_box_around(content);
    Graphic* ok_label = obj_to_graphic(length_of(ok.value()) ? ok.value() : "OK"_text);
    Graphic* reset_label = label_unless_empty(reset.value_or("Reset"_text));
    Graphic* cancel_label = label_unless_empty(cancel.value_or("Cancel"_text));
    Graphic* buttons =
        center(commit_button(ok_label, box), reset_label ? reset_button(reset_label, box) : nullptr,
               cancel_label ? cancel_button(cancel_label) : nullptr);
    return popup(panel(box, buttons), "parent-view"_key = parent, rest);
}

static void confirm_query(Any field) { close_popup(field.as<Graphic*>(), "ok"_sym); }

Text* popup_text_query_body(Any prompt, Key<int, "size"> size, Key<Text*, "prefix"> prefix,
                            Key<View*, "parent-view"> parent, Rest rest) {
    auto* field = make<TextField>("action"_key = closure<confirm_query>(),
                                  "size"_key = size.value_or(default_query_size), "value"_key = prefix);
    Vbox* box = spaced_vbox(spaced_hbox(prompt, field), lone_cancel_button());
    if (popup(box, "parent-view"_key = parent, "key-focus"_key = field, rest) != "ok"_sym) return nullptr;
    return cast<InputWidget>(field)->get_value().as<Text*>();
}

void declare_dialogue_forms() {
    define(menu_bar, "menu-bar");
    define(submenu, "submenu");
    define(menu_item, "menu-item");
    define(active_menu_box, "active-menu-box");
    define<dialogue>("dialogue");
    define(popup_graphic, "popup-graphic");
    define(popup_dialogue, "popup-dialogue");
    define(popup_text_query, "popup-text-query");
}

}  // namespace vorn
