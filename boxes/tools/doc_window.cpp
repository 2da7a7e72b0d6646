#include "boxes/tools/doc_window.h"

#include <algorithm>

#include "boxes/core/print.h"
#include "boxes/core/scroll_box.h"
#include "boxes/documents/dialogue_forms.h"
#include "boxes/documents/layout_forms.h"
#include "boxes/tools/doc_links.h"
#include "boxes/tools/doc_pages.h"
#include "boxes/tools/doc_search.h"
#include "boxes/tools/tool_windows.h"
#include "boxes/widgets/menu.h"
#include "gui/color.h"

namespace vorn {

// An entry of the history is a page in its scroll box, with its record in the local property `doc`.
struct DocBrowser : Table {
    Array<Graphic*>* history;  // oldest first, then nulls
    int hindex;                // of the current entry; -1 before the first
    Graphic* k;                // the one child
    Doc* doc;

    INIT();
    METHOD(set_graphic, void(Graphic* page));
    METHOD(install_graphic, void(Graphic* entry));
    METHOD(add_to_history, void(Graphic* entry));
    METHOD(forward, void());
    METHOD(back, void());
};

static Global<DocBrowser*> doc_browser;
static constexpr int history_length = 10;

static void init(DocBrowser* self) {
    self->Table::init();
    self->set_property("doc-browser"_key = self);
    self->hindex = -1;
    self->history = new_array<Graphic*>(history_length);
    self->k = self->append_object(obj_to_graphic(""_text));
}

static Graphic* append_object(DocBrowser* self, Graphic* page) { return self->add_object(page, 0, 0); }

static void set_graphic(DocBrowser* self, Graphic* page) {
    if (!page) return;
    Graphic* entry = scrollbox(make<WordPickFrame>(page, "word-picker"_key = goto_word_doc));
    entry->set_property("doc"_key = self->doc);
    self->install_graphic(entry);
    if (View* window = get_view(self)) window->show();
}

static void install_graphic(DocBrowser* self, Graphic* entry) {
    self->remove_object(self->k);
    self->k = self->append_object(entry);
    self->add_to_history(entry);
}

static void add_to_history(DocBrowser* self, Graphic* entry) {
    Array<Graphic*>* history = self->history;
    if (self->hindex >= 0 && history->at(self->hindex) == entry) return;
    if (self->hindex == history->length - 1)
        std::shift_left(history->begin(), history->end(), 1);
    else
        ++self->hindex;
    history->at(self->hindex) = entry;
    std::fill(history->begin() + self->hindex + 1, history->end(), nullptr);
}

static void go_to_entry(DocBrowser* self, int index) {
    if (index < 0 || index >= self->history->length || !self->history->at(index)) return;
    self->hindex = index;
    self->install_graphic(self->history->at(index));
    self->doc = self->k->local_property<Doc*>("doc"_sym);
}

static void forward(DocBrowser* self) { go_to_entry(self, self->hindex + 1); }
static void back(DocBrowser* self) { go_to_entry(self, self->hindex - 1); }

// The window

static void show_base_classes(Doc* record) {
    if (auto* of_class = try_cast<ClassDoc>(record))
        show_doc_window(list_base_classes(of_class, true), "doc"_key = record);
}

static Graphic* window_menus(DocBrowser* pages) {
    return menu_bar(doc_search_menu(nullptr),
                    submenu(obj_to_graphic("Show"_text),
                            labelled_item("This Class"_text, [=] { show_record(pages->doc); }),
                            labelled_item("Base Classes"_text, [=] { show_base_classes(pages->doc); })),
                    submenu(obj_to_graphic("Options"_text),
                            labelled_item("Show Public"_text, [] { set_doc_selection("public"_sym); }),
                            labelled_item("Show All"_text, [] { set_doc_selection("all"_sym); })));
}

// What is on show, without the scroll box that it is in, which would print only its window's height.
static void print_entry(DocBrowser* pages) {
    auto* box = try_cast<ScrollBox>(pages->k);
    print_graphic(box ? box->contents() : pages->k);
}

static Graphic* window_buttons(DocBrowser* pages) {
    return spaced_hbox(close_button(),  //
                       labelled_button("Print"_text, [=] { print_entry(pages); }),
                       labelled_button("Forward"_text, [=] { pages->forward(); }),
                       labelled_button("Back"_text, [=] { pages->back(); }));
}

static void close_window(View* window) {
    window->destroy();
    doc_browser = nullptr;
}

static void open_window(View* parent) {
    auto* pages = make<DocBrowser>();
    auto* window =
        make<View>(tool_column(window_menus(pages), window_buttons(pages), pages), parent,
                   "vorn-window-type"_key = "doc-browser"_text, "close-action"_key = closure<close_window>(),
                   "width"_key = tool_window_width, "height"_key = tool_window_height);
    window->set_property("background"_key = FAllocColor(56797, 56797, 56797));
    window->set_caption("Vorn Documentation"_text);
    window->set_position("x"_key = 25, "y"_key = 50);
    window->show();
    doc_browser = pages;
}

void show_doc_window_body(Graphic* page, Key<Doc*, "doc"> record, Key<View*, "parent-view"> parent) {
    if (!page) return;
    if (!doc_browser) open_window(parent.value_or(browser_view()));
    doc_browser->doc = record.value();
    doc_browser->set_graphic(page);
}

void show_record(Doc* record) {
    if (record) show_doc_window(record->doc_frame(), "doc"_key = record);
}

void declare_doc_window() {
    Class<"DocBrowser", DocBrowser, Table>()
        .field("history", &DocBrowser::history)
        .field("hindex", &DocBrowser::hindex)
        .field("k", &DocBrowser::k)
        .field("doc", &DocBrowser::doc)
        .init<init>()
        .override<append_object>("append-object")
        .method<&DocBrowser::set_graphic, set_graphic>("set-graphic")
        .method<&DocBrowser::install_graphic, install_graphic>("install-graphic")
        .method<&DocBrowser::add_to_history, add_to_history>("add-to-history")
        .method<&DocBrowser::forward, forward>("forward")
        .method<&DocBrowser::back, back>("back");
    define(show_doc_window, "show-doc-window");
    define_variable(doc_browser, "doc-browser");
}

}  // namespace vorn
