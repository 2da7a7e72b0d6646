#include "boxes/tools/doc_index.h"

#include "boxes/core/view.h"
#include "boxes/documents/origin_check.h"
#include "boxes/tools/source_viewer.h"
#include "boxes/tools/text_evaluation.h"
#include "boxes/tools/tool_windows.h"
#include "elaborate/reader/form.h"
#include "elaborate/syntax/compile.h"
#include "kernel/contexts.h"
#include "kernel/http_file.h"
#include "kernel/lists.h"
#include "kernel/symbols.h"

namespace vorn {

PROCEDURE(get_documentation, PackageDoc*(Symbol* name, File* index));
PROCEDURE(install_documentation, Doc*());
PROCEDURE(find_doc, Doc*(Doc* start, Any query));
PROCEDURE(get_doc, Doc*(Text* name));

static Global<RootDoc*> vorn_doc;

// Reading

static void read_index(Form* index, SymbolTable* records) {
    index_file_map = new_array<Any>(pop(index).as<int>());
    for (Any& source : *index_file_map.get()) source = pop(index);
    while (Form* group = pop(index).try_as<Form*>()) {
        Doc* record = parse_doc_entry(group);
        records->put(record->name, record);
    }
}

// A faulty record ends its file, and what came before it is kept. The prose will be run as a document, so an
// index from a server that the user does not trust is not read at all.
PackageDoc* get_documentation_body(Symbol* name, File* index) {
    auto* records = make<SymbolTable>();
    ignoring_exceptions([&] {
        const Opened<Form> opened = vorn_open_with_origin(index);
        const auto read = [&] {
            if (may_run_code_from(opened.origin)) read_index(opened.stream, records);
        };
        try_finally(read, [&] { opened.stream->Close(); });
    });
    return make<PackageDoc>(name, records);
}

static void add_package(RootDoc* self, Symbol* name, Any index_file) {
    if (PackageDoc* package = get_documentation(name, xresolve_filename(index_file)))
        self->doc_table = cons(package, self->doc_table);
}

static void read_library_documentation() {
    vorn_doc = allocate<RootDoc>();
    vorn_doc->add_package("kernel"_sym, "/vorn/kernel/Doc"_text);
    vorn_doc->add_package("gui"_sym, "/vorn/gui/Doc"_text);
    vorn_doc->add_package("elaborate"_sym, "/vorn/elaborate/Doc"_text);
    vorn_doc->add_package("boxes"_sym, "/vorn/boxes/Doc"_text);
}

Doc* install_documentation_body() {
    if (!vorn_doc)
        under_watch_cursor(focus_view(),
                           [] { in_area(the_default_area(), [] { read_library_documentation(); }); });
    return vorn_doc;
}

// Looking up

static void init_package(PackageDoc* self, Symbol* name, SymbolTable* table) {
    self->Doc::init(name, nullptr, 0);
    self->doc_table = table;
}

static Doc* find_in_package(PackageDoc* self, Symbol* name) { return self->doc_table->get(name).as<Doc*>(); }

static Doc* find_in_root(RootDoc* self, Symbol* name) {
    for (Any package : each(self->doc_table))
        if (package.as<Doc*>()->name == name) return package.as<Doc*>();
    for (Any package : each(self->doc_table))
        if (Doc* record = package.as<Doc*>()->get_doc(name)) return record;
    return nullptr;
}

Doc* find_doc_body(Doc* start, Any query) {
    if (query.is<Symbol*>()) return start->get_doc(query.as<Symbol*>());
    const DottedName name = as_dotted_name(query);
    Doc* holder = name ? find_doc(start, name.left) : nullptr;
    return holder ? find_doc(holder, name.right) : nullptr;
}

static Any as_query(Any query) { return query.is<Text*>() ? text_to_symbol(query.as<Text*>()) : query; }

Doc* internal_get_doc_body(Any query) { return find_doc(install_documentation(), as_query(query)); }

static Doc* find_and_remember(Any query) {
    Doc* root = install_documentation();
    last_query = query;
    return find_doc(root, query);
}

Doc* get_doc_graphic_body(Any query) { return find_and_remember(as_query(query)); }
Doc* get_doc_body(Text* name) { return find_and_remember(parse_s_expr(name)); }
Doc* get_doc_string_body(Text* name) { return get_doc(name); }

static Graphic* get_arg_list(Text* name) {
    Doc* record = get_doc(name);
    return record ? record->doc_frame("show-text?"_key = false) : nullptr;
}

static void show_definition(Text* name) {
    if (Doc* record = get_doc(name); record && record->source)
        show_source_file(xresolve_filename(record->source), "line"_key = record->line);
}

void declare_doc_index() {
    Class<"PackageDoc", PackageDoc, Doc>()
        .field("doc-table", &PackageDoc::doc_table)
        .init<init_package>()
        .override<find_in_package>("get-doc")
        .override<do_nothing>("doc-frame");
    Class<"RootDoc", RootDoc, Doc>()
        .field("doc-table", &RootDoc::doc_table)
        .override<find_in_root>("get-doc")
        .override<do_nothing>("doc-frame")
        .method<&RootDoc::add_package, add_package>("add-package");
    define(get_documentation, "get-documentation");
    define(install_documentation, "install-documentation");
    define(get_doc_graphic, "get-doc-graphic");
    define(internal_get_doc, "internal-get-doc");
    define(find_doc, "find-doc");
    define(get_doc, "get-doc");
    define(get_doc_string, "get-doc-string");
    define<get_arg_list>("get-arg-list");
    define<show_definition>("show-definition");
    define_variable(last_query, "last-query");
    define_variable(vorn_doc, "vorn-doc");
}

}  // namespace vorn
