#include "boxes/tools/doc_search.h"

#include "boxes/browser/browser.h"
#include "boxes/core/sort.h"
#include "boxes/documents/dialogue_forms.h"
#include "boxes/documents/document_types.h"
#include "boxes/text/raster_box.h"
#include "boxes/tools/doc_index.h"
#include "boxes/tools/doc_links.h"
#include "boxes/tools/doc_window.h"
#include "boxes/tools/tool_windows.h"
#include "boxes/tools/user_message.h"
#include "elaborate/scopes/env.h"
#include "kernel/access.h"
#include "kernel/buffer.h"
#include "kernel/error_reporting.h"
#include "kernel/format.h"
#include "kernel/name_space.h"
#include "kernel/symbols.h"
#include "kernel/text.h"

namespace vorn {

using ParentView = Key<View*, "parent-view">;

PROCEDURE(doc_not_found, void());
PROCEDURE(get_all_names, Graphic*(Text* pattern));
PROCEDURE(filebox_from_vorn_server, Graphic*(Text* path, View* waiting_view));
PROCEDURE(doc_search_all_dialogue, void(ParentView));
PROCEDURE(doc_search_doc_names_dialogue, void(ParentView));
PROCEDURE(doc_search_all_names_dialogue, void(ParentView));
PROCEDURE(doc_find_name_dialogue, void(ParentView));

void doc_not_found_body() { user_message("No matches found"_text); }

static Graphic* results_page(Vector* results) {
    if (results->length > 0) return make<RasterBox>(Rest(results));
    doc_not_found();
    return nullptr;
}

static Text* ask(Text* prompt, ParentView parent) {
    return popup_text_query(prompt, "parent-view"_key = parent.value_or(browser_view()));
}

// Local searches

static int is_name_before(Any a, Any b) {
    return text_compare(a.as<Symbol*>()->pname, b.as<Symbol*>()->pname) < 0;
}

static List* bound_names_with(Text* pattern) {
    List* names = nullptr;
    walk_symbols(closure([&](Symbol* name) {
        if (match(pattern, name->pname) >= 0 && the_environment()->get_binding(name))
            names = cons(name, names);
    }));
    return sort_list_in_place(names, closure<is_name_before>());
}

Graphic* get_all_names_body(Text* pattern) {
    Buffer* links = get_buffer();
    for (Any name : each(bound_names_with(pattern))) {
        links->put(make<Docref>(obj_to_graphic(name), name));
        links->put(para_sep_token);
    }
    return results_page(links->take());
}

void doc_search_all_names_dialogue_body(ParentView parent) {
    if (Text* pattern = ask("Search All Names: "_text, parent)) show_doc_window(get_all_names(pattern));
}

void doc_find_name_dialogue_body(ParentView parent) {
    Text* name = ask("Find Name: "_text, parent);
    if (!name) return;
    if (Doc* record = get_doc_string(name))
        show_record(record);
    else
        doc_not_found();
}

// Searches on the server

Graphic* filebox_from_vorn_server_body(Text* path, View* waiting_view) {
    return results_page(under_watch_cursor(
        waiting_view, [=] { return file_graphic_with_turns(xresolve_filename(path), the_browser.get()); }));
}

static Text* documentation_server() {
    auto* link = try_cast<SymLink>(vorn_root_directory->get("vorn-server"_sym));
    return link ? link->link : "vorn-server"_text;
}

// A user who asks for a search may not know that a server does it, nor which one.
static Graphic* results_from_server(Text* path, View* waiting_view) {
    Graphic* results = nullptr;
    Text* reason = nullptr;
    if (!try_quietly(closure([&] { results = filebox_from_vorn_server(path, waiting_view); }), &reason))
        fail("Searching the documentation server at ", documentation_server(), " failed: ", reason);
    return results;
}

// The server evaluates the path, so the text is written as a literal that nothing in it can end.
static void search_server(const char* procedure, Text* prompt, ParentView parent) {
    Text* text = ask(prompt, parent);
    if (!text) return;
    Text* path = format_text("/vorn-server/{/vorndoc.~a ~w}", procedure, text);
    show_doc_window(results_from_server(path, parent.value_or(browser_view())));
}

void doc_search_all_dialogue_body(ParentView parent) {
    search_server("search-all", "Search Doc Text: "_text, parent);
}

void doc_search_doc_names_dialogue_body(ParentView parent) {
    search_server("search-names", "Search Doc Names: "_text, parent);
}

Graphic* doc_search_menu_body(View* view) {
    const ParentView parent(view);
    return submenu(obj_to_graphic("Search"_text),
                   labelled_item("All Doc Text"_text, [=] { doc_search_all_dialogue(parent); }),
                   labelled_item("Doc Names"_text, [=] { doc_search_doc_names_dialogue(parent); }),
                   labelled_item("All Names"_text, [=] { doc_search_all_names_dialogue(parent); }),
                   labelled_item("Find Name"_text, [=] { doc_find_name_dialogue(parent); }))
        .as<Graphic*>();
}

void declare_doc_search() {
    define(doc_search_all_names_dialogue, "doc-search-all-names-dialogue");
    define(doc_find_name_dialogue, "doc-find-name-dialogue");
    define(filebox_from_vorn_server, "filebox-from-vorn-server");
    define(doc_not_found, "doc-not-found");
    define(doc_search_doc_names_dialogue, "doc-search-doc-names-dialogue");
    define(doc_search_all_dialogue, "doc-search-all-dialogue");
    define(doc_search_menu, "doc-search-menu");
    define(get_all_names, "get-all-names");
}

}  // namespace vorn
