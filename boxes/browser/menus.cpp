#include "boxes/browser/menus.h"

#include "boxes/browser/commands.h"
#include "boxes/core/table.h"
#include "boxes/core/view.h"
#include "boxes/documents/dialogue_forms.h"
#include "boxes/text/selection_owner.h"
#include "boxes/tools/doc_search.h"
#include "boxes/tools/tracing.h"
#include "boxes/widgets/labelled.h"
#include "boxes/widgets/menu.h"
#include "kernel/format.h"
#include "kernel/name_space.h"

namespace vorn {

template <class... Items>
static Graphic* menu(Text* label, Items... items) {
    return make<SubMenu>("label"_key = obj_to_graphic(label), items...);
}

static Graphic* file_menu(Browser* browser) {
    return menu("File"_text,  //
                labelled_item("Open"_text, [=] { open_from_dialogue(browser); }),
                labelled_item("Save As"_text, [=] { save_from_dialogue(browser); }),
                labelled_item("Exit"_text, [] { HExit(0); }), labelled_item("Print"_text, print_page));
}

static Graphic* edit_menu() {
    return menu("Edit"_text,                                            //
                labelled_item("Cut"_text, [] { cut_to_clipboard(); }),  //
                labelled_item("Copy"_text, [] { copy_to_clipboard(); }),
                labelled_item("Paste"_text, [] { paste_from_clipboard(); }),
                labelled_item("Select All"_text, [] { select_all(); }));
}

static Graphic* view_menu(Browser* browser) {
    return menu("View"_text, labelled_item("Source"_text, source_button(browser)));
}

static Graphic* go_menu(Browser* browser) {
    return menu("Go"_text,                                               //
                labelled_item("Forward"_text, forward_button(browser)),  //
                labelled_item("Back"_text, back_button(browser)),        //
                labelled_item("Reload"_text, reload_button(browser)));
}

static Graphic* font_size_menu(Browser* browser) {
    const auto size = [=](int points) {
        return labelled_item(format_text("~d    ", points), [=] { set_default_font_size(browser, points); });
    };
    return menu("Font Size"_text, size(10), size(12), size(14), size(16), size(18), size(24));
}

static Graphic* options_menu(Browser* browser, Action* toggle_buttons, Action* toggle_location) {
    return menu("Options"_text,           //
                font_size_menu(browser),  //
                labelled_item("Show/Hide Buttons"_text, toggle_buttons),
                labelled_item("Show/Hide Location"_text, toggle_location));
}

static Graphic* documentation_menu(Browser* browser) {
    return menu("Documentation"_text,
                labelled_item("Index"_text,
                              [=] { browser->load_file(xresolve_filename("/vorn/docs/index.vorn"_text)); }),
                doc_search_menu(browser->view));
}

static Graphic* debug_menu() {
    return menu(
        "Debug"_text,  //
        labelled_item("Trace"_text, [] { instrument(popup_text_query("Trace: "_text), false); }),
        labelled_item("Break"_text, [] { instrument(popup_text_query("Break at: "_text), true); }),
        labelled_item("Uninstrument"_text, [] { uninstrument(popup_text_query("Uninstrument: "_text)); }),
        labelled_item("Uninstrument All"_text, [] { uninstrument_all(); }));
}

static Graphic* help_menu() {
    return menu("Help"_text,                                             //
                debug_menu(),                                            //
                labelled_item("Report Bug"_text, [] { report_bug(); }),  //
                labelled_item("Version"_text, show_version));
}

Graphic* browser_menu_bar(Browser* browser, Action* toggle_buttons, Action* toggle_location) {
    return make<MenuBar>(file_menu(browser), edit_menu(), view_menu(browser), go_menu(browser),
                         options_menu(browser, toggle_buttons, toggle_location), documentation_menu(browser),
                         help_menu(), make<hglue>());
}

}  // namespace vorn
