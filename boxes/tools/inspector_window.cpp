// The window around the inspector, and the outline of a graphic that it can open.
#include "boxes/core/scroll_box.h"
#include "boxes/documents/dialogue_forms.h"
#include "boxes/text/raster_box.h"
#include "boxes/tools/inspector.h"
#include "boxes/tools/text_evaluation.h"
#include "boxes/tools/tool_windows.h"
#include "gui/color.h"

namespace vorn {

PROCEDURE(linearize_graphic, Graphic*(Graphic* graphic));
PROCEDURE(show_graphic, void(Graphic* graphic));
PROCEDURE(inspector_buttons, Graphic*());

void inspect_object_body(Any value, Key<int, "new?"> is_new) {
    if (!inspector) error("The inspector needs a browser window");
    inspector->inspect_object(value, nullptr, "new?"_key = is_new.value_or(true), "force?"_key = true);
    inspector->show();
}

Graphic* linearize_graphic_body(Graphic* graphic) {
    Graphic* link =
        make<InspectorLink>(graphic, closure([=](Any) { inspect_object(graphic, "new?"_key = false); }));
    if (!graphic->children) return link;

    Graphic* children = make<Vbox>();
    for (Graphic* child : graphic->each_child()) children->append_object(linearize_graphic(child));
    return make<Vbox>(link, make<IndentedBox>(children, "indent"_key = 12));
}

void show_graphic_body(Graphic* graphic) {
    auto* window =
        make<View>(tool_column(close_button(), make<ScrollBox>(linearize_graphic(graphic))), browser_view(),
                   "width"_key = tool_window_width, "height"_key = tool_window_height);
    window->set_caption("Vorn Graphic Tree"_text);
    window->show();
}

static void evaluate() {
    Text* expression = popup_text_query("Evaluate: "_text, "parent-view"_key = inspector_view);
    if (expression)
        ignoring_exceptions([=] {
            inspector->inspect_object(elaborate_typed(expression, "Evaluate"_text), nullptr,
                                      "new?"_key = false);
        });
}

static void show_current() {
    if (auto* graphic = inspector->obj.try_as<Graphic*>()) show_graphic(graphic);
}

static void refresh() {
    inspector->inspect_object(inspector->obj, inspector->parent_objs, "force?"_key = true);
}

Graphic* inspector_buttons_body() {
    return spaced_hbox(
        labelled_button("Close"_text, modal_loop_exit("close"_sym)), labelled_button("Eval"_text, evaluate),
        labelled_button("Show Current"_text, show_current), labelled_button("Refresh"_text, refresh));
}

static void close_window(View* window) {
    window->exit_modal_loop("close"_sym);
    window->hide();
}

static bool inspect_if_installed(Graphic* graphic) {
    if (!inspector) return false;
    inspect_object(graphic);
    return true;
}

void install_inspector(View* browser_view) {
    inspector = make<Inspector>();
    inspector_view = make<View>(tool_column(inspector_buttons(), scrollbox(inspector.get())), browser_view,
                                "close-action"_key = closure<close_window>(), "width"_key = tool_window_width,
                                "ascent"_key = tool_window_height);
    inspector_view->set_property("background"_key = FAllocColor(57344, 57344, 65535));
    inspector_view->set_caption("Vorn Inspector"_text);
}

void declare_inspector_window() {
    define(inspect_object, "inspect-object");
    define(show_graphic, "show-graphic");
    define(linearize_graphic, "linearize-graphic");
    define(inspector_buttons, "inspector-buttons");
    inspect_pressed_graphic = inspect_if_installed;
}

}  // namespace vorn
