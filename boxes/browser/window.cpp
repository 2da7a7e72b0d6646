// The browser as an application: a menu bar, buttons and the location above the page, a status line below.
#include "boxes/browser/commands.h"
#include "boxes/browser/menus.h"
#include "boxes/core/defaults.h"
#include "boxes/core/table.h"
#include "boxes/core/view.h"
#include "boxes/documents/layout_forms.h"
#include "boxes/text/text_field.h"
#include "boxes/tools/developer_tools.h"
#include "boxes/tools/tool_windows.h"
#include "boxes/widgets/labelled.h"
#include "host/timers.h"
#include "kernel/printer.h"

namespace vorn {

// A field that only shows what is printed on it.
struct TextDisplay : TextField {
    int pos;

    INIT(int size, Rest);
};

struct DefaultBrowser : Browser {
    TextDisplay* status;
    TextField* current;  // the location

    INIT(Rest);
};

static void init_display(TextDisplay* self, int size, Rest rest) {
    self->TextField::init("size"_key = size, rest, "border-width"_key = 0, "background"_key = nullptr);
}

static void clear_display(TextDisplay* self) { self->text->set_text(""_text); }

static void set_location_field(DefaultBrowser* self, Text* location) {
    self->current->text->set_text(location);
}

static void set_status_field(DefaultBrowser* self, Any status) {
    cast<InputWidget>(self->status)->reset();
    OutputPort* line = cast<OutputPort>(self->status);
    print(status, line);
    line->Flush();
}

// Glue keeps the place of a bar that is hidden.
static Action* toggle(Graphic* column, Graphic* bar) {
    Graphic* absent = make<hglue>();
    return closure([column, present = bar, absent](Any) mutable {
        column->replace_object(present, absent);
        std::swap(present, absent);
    });
}

static Graphic* adorned_browser(DefaultBrowser* self) {
    self->status = make<TextDisplay>(200);
    self->current = make<TextField>("action"_key = open_file(self), "size"_key = 60);
    Graphic* location = spaced_hbox("Location:"_text, in_leftover_width(self->current));
    Graphic* buttons = spaced_hbox(labelled_button("Back"_text, back_button(self)),
                                   labelled_button("Forward"_text, forward_button(self)),
                                   labelled_button("Reload"_text, reload_button(self)),
                                   labelled_button("Source"_text, source_button(self)));

    Graphic* column = vbox("spacing"_key = 3, "background"_key = gray);
    Graphic* menus = browser_menu_bar(self, toggle(column, buttons), toggle(column, location));
    column->process_rest_args(
        vector_of(menus, buttons, location, self, hbox(self->status, "margin"_key = 2)));
    return column;
}

Browser* make_browser_body(int unused, Key<int, "root?"> is_root) {
    if (!is_windows_thread())
        return on_windows_thread([=] { return make_browser(unused, "root?"_key = is_root.value()); });
    Browser* browser = make<DefaultBrowser>();
    Key<CloseAction*> close_action;
    if (is_root.value()) close_action = Key<CloseAction*>(closure([](View*) { exit_if_confirmed(); }));

    browser->view = make<View>(browser->adorned_browser(), nullptr, "vorn-window-type"_key = "browser"_text,
                               "close-action"_key = close_action, "width"_key = 750, "ascent"_key = 700,
                               "browser-view?"_key = true);
    note_browser_window(browser->view);
    install_developer_tools(browser->view);
    browser->view->show();
    return browser;
}

void declare_browser_window() {
    Class<"TextDisplay", TextDisplay, TextField>()
        .field("pos", &TextDisplay::pos)
        .init<init_display>()
        .override<clear_display>("reset");

    Class<"DefaultBrowser", DefaultBrowser, Browser>()
        .field("status", &DefaultBrowser::status)
        .field("current", &DefaultBrowser::current)
        .init<init_as<Browser>>()
        .override<set_location_field>("set-location-field")
        .override<set_status_field>("set-status-field")
        .override<adorned_browser>("adorned-browser");

    define(make_browser, "make-browser");
}

}  // namespace vorn
