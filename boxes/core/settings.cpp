#include "boxes/core/settings.h"

#include "elaborate/reader/buffered_forms.h"
#include "host/primitives.h"
#include "kernel/format.h"
#include "kernel/text.h"

namespace vorn {

static bool is_name(Text* name) { return name && name->length > 0; }

Text* make_full_key_body(Text* name) { return concatenate({"VORN/EXPERIMENTAL/", name->view()}); }

void add_to_registry_body(Text* name, Text* value, Key<int, "user"> user) {
    if (is_name(name)) HAddToRegistry(make_full_key(name), value, user.value_or(true));
}

Text* get_from_registry_body(Text* name) {
    return is_name(name) ? HGetFromRegistry(make_full_key(name)) : nullptr;
}

void add_rect_to_registry_body(Text* name, FRect* rectangle) {
    if (!is_name(name)) return;
    add_to_registry(name, format_text("~d ~d ~d ~d", rectangle->left, rectangle->top, rectangle->right,
                                      rectangle->bottom));
}

bool get_rect_from_registry_body(Text* name, FRect* rectangle) {
    Text* stored = get_from_registry(name);
    return stored && parse_rectangle(stored, rectangle);
}

bool parse_rectangle_body(Text* text, FRect* rectangle) {
    Form* form = make<TextReaderForm>(text);
    int sides[4];
    for (int& side : sides) {
        const Any datum = form->Parse();
        if (!datum.is<int>()) return false;
        side = datum.as<int>();
    }
    rectangle->assign(sides[0], sides[1], sides[2], sides[3]);
    return true;
}

void declare_settings() {
    define(add_to_registry, "add-to-registry");
    define(add_rect_to_registry, "add-rect-to-registry");
    define(get_from_registry, "get-from-registry");
    define(get_rect_from_registry, "get-rect-from-registry");
    define(make_full_key, "make-full-key");
    define(parse_rectangle, "parse-rectangle");
}

}  // namespace vorn
