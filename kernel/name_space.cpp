#include "kernel/name_space.h"

#include "kernel/contexts.h"
#include "kernel/hash_table.h"
#include "kernel/http_file.h"
#include "kernel/local_file.h"
#include "kernel/symbols.h"
#include "kernel/text.h"
#include "runtime/runtime.h"

namespace vorn {

Directory* vorn_root_directory;

// Directories

int xname_hash(Any key) { return key.is<Text*>() ? text_hash(key.as<Text*>()) : pointer_hash(key); }

int xname_compare(Any a, Any b) {
    return a.is<Text*>() && b.is<Text*>() ? text_equal(a.as<Text*>(), b.as<Text*>()) : a == b;
}

static void init_directory(Directory* self) {
    self->table = make<HashTable>("hash-function"_key = closure<xname_hash>(),
                                  "hash-compare"_key = closure<xname_compare>());
}

static Xvalue* resolve_in_directory(Directory* self, Text* path) {
    if (path->length == 0) return self;
    const std::size_t slash = path->view().find('/');
    Xvalue* entry = self->get(to_symbol(path->view().substr(0, slash)));
    if (slash == std::string_view::npos) return entry;
    return entry->resolve(make_text(path->view().substr(slash + 1)));
}

static Xvalue* get(Directory* self, Any key) { return self->table->get(key).as<Xvalue*>(); }
static void put(Directory* self, Any key, Xvalue* value) { self->table->put(key, value); }
static void remove(Directory* self, Any key) { self->table->remove(key); }
static void add_link(Directory* self, Any key, Text* link) { self->put(key, make<SymLink>(self, link)); }

// Links

static void init_link(SymLink* self, Directory* dir, Text* link) {
    self->dir = dir;
    self->link = link;
}

static Xvalue* follow_link(SymLink* self, Text* rest) {
    return xresolve(concatenate({self->link->view(), "/", rest->view()}), "base"_key = self->dir);
}

// The root outlives the program that adds a name to it, so the entry must not lie in that program's area.
void set_logical_name(Any key, Text* link) {
    in_area(permanent_area, [&] {
        const Any lasting_key = key.is<Text*>() ? make_text(key.as<Text*>()->view()) : key;
        vorn_root_directory->symlink(lasting_key, make_text(link->view()));
    });
}

// Names

Xvalue* xresolve_body(Text* name, Key<Directory*, "base"> base, Key<Directory*, "root"> root) {
    if (name->view().starts_with('/'))
        return (root.value() ? root.value() : the_root_directory())
            ->resolve(make_text(name->view().substr(1)));
    return (base.value() ? base.value() : the_working_directory())->resolve(name);
}

File* xresolve_filename_body(Any name, Key<Directory*, "base"> base, Key<Directory*, "root"> root) {
    if (name.is<File*>()) return name.as<File*>();
    return cast<File>(xresolve(name.as<Text*>(), base, root));
}

InputPort* read_open(Any name) { return xresolve_filename(name)->read_open(); }
OutputPort* write_open(Any name) { return xresolve_filename(name)->write_open(); }
OutputPort* append_open(Any name) { return xresolve_filename(name)->append_open(); }
Form* vorn_open(Any name) { return xresolve_filename(name)->vorn_open(); }

void declare_name_space() {
    Class<"Xvalue", Xvalue>().abstract<&Xvalue::resolve>("resolve");

    Class<"Directory", Directory, Xvalue>()
        .field("table", &Directory::table)
        .init<init_directory>()
        .override<resolve_in_directory>("resolve")
        .method<&Directory::get, get>("get")
        .method<&Directory::put, put>("put")
        .method<&Directory::remove, remove>("delete")
        .method<&Directory::symlink, add_link>("symlink");

    Class<"SymLink", SymLink, Xvalue>()
        .field("dir", &SymLink::dir)
        .field("link", &SymLink::link)
        .init<init_link>()
        .override<follow_link>("resolve");

    Class<"File", File, Xvalue>()
        .method<&File::equal, do_nothing>("equal?")
        .abstract<&File::hash>("hash")
        .abstract<&File::copy>("copy")
        .abstract<&File::read_open>("read-open")
        .abstract<&File::vorn_open>("vorn-open")
        .abstract<&File::write_open>("write-open")
        .abstract<&File::append_open>("append-open")
        .method<&File::modified_time, do_nothing>("modified-time")
        .abstract<&File::make_anchor>("make-anchor");

    define<xname_hash>("xname-hash");
    define<xname_compare>("xname-compare");
    define(xresolve, "xresolve");
    define(xresolve_filename, "xresolve-filename");
    define<read_open>("read-open");
    define<write_open>("write-open");
    define<append_open>("append-open");
    define<vorn_open>("vorn-open");
    define<set_logical_name>("symlink");
    define<set_logical_name>("set-logical-name");
}

void declare_root_directory() {
    vorn_root_directory = make<Directory>();
    vorn_root_directory->put("local"_sym, make<LocalFilesystem>());
    vorn_root_directory->put("http"_sym, make<HttpFilesystem>());
    define_constant("vorn-root-directory", vorn_root_directory);
    set_root_directory(vorn_root_directory);
}

}  // namespace vorn
