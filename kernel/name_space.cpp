#include "kernel/name_space.h"

#include "kernel/contexts.h"
#include "kernel/hash_table.h"
#include "kernel/http_file.h"
#include "kernel/local_file.h"
#include "kernel/printer.h"
#include "kernel/string_buffer.h"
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

// The name as it was given, if the path is what is left of it below the root.
[[noreturn]] static void refuse_missing(Directory* self, Text* path, std::string_view missing) {
    fail("Nothing is called \"", make_text(missing), "\" in ", self == the_root_directory() ? "/" : "", path);
}

// A name that ends at a missing entry is null, but none can lead on below one.
static Xvalue* resolve_in_directory(Directory* self, Text* path) {
    if (path->length == 0) return self;
    const std::string_view name = path->view();
    const std::size_t slash = name.find('/');
    Xvalue* entry = self->get(to_symbol(name.substr(0, slash)));
    if (slash == std::string_view::npos) return entry;
    if (!entry) refuse_missing(self, path, name.substr(0, slash));
    return entry->resolve(make_text(name.substr(slash + 1)));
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

// The links that the thread is following, the innermost first. Each record lies on the stack of the call that
// follows its link.
struct FollowedLink {
    SymLink* link;
    const FollowedLink* outer;
};

static constinit thread_local const FollowedLink* followed_links;

// Far more than a name needs. Links that lead to each other reach it at once, and well before the stack ends.
constexpr int most_links_in_a_name = 40;

static int count_links(const FollowedLink* innermost) {
    int count = 0;
    for (const FollowedLink* followed = innermost; followed; followed = followed->outer) ++count;
    return count;
}

static Any name_of(const SymLink* link) {
    Any name = link->link;
    if (link->dir)
        link->dir->table->for_each([&](Any key, Any value) {
            if (value.value == to_word(link)) name = key;
        });
    return name;
}

// Names the links from the innermost back to where it was followed before, which is the circle.
[[noreturn]] static void refuse_circle(const FollowedLink* innermost) {
    List* circle = list_of(name_of(innermost->link));
    for (const FollowedLink* followed = innermost->outer; followed && followed->link != innermost->link;
         followed = followed->outer)
        circle = cons(name_of(followed->link), circle);
    Text* names = build_text([&](StringBuffer* buffer) {
        for (Any name : each(circle)) {
            if (buffer->len > 0) buffer->append(", ");
            print(name, buffer->output);
        }
    });
    fail("Logical names lead to each other without end: ", names);
}

static Xvalue* follow_link(SymLink* self, Text* rest) {
    const FollowedLink followed{self, followed_links};
    if (count_links(&followed) > most_links_in_a_name) refuse_circle(&followed);
    return with_value(followed_links, &followed, [&] {
        return xresolve(concatenate({self->link->view(), "/", rest->view()}), "base"_key = self->dir);
    });
}

// The root outlives the program that adds a name to it, so the entry must not lie in that program's area.
void set_logical_name(Any key, Text* link) {
    in_area(permanent_area, [&] {
        const Any lasting_key = key.is<Text*>() ? make_text(key.as<Text*>()->view()) : key;
        vorn_root_directory->symlink(lasting_key, make_text(link->view()));
    });
}

// Names

// A context need not have a working directory: the system's has none, nor has one made without it.
static Directory* directory_for_relative(Text* name, Directory* base) {
    Directory* directory = base ? base : the_working_directory();
    if (!directory) fail("There is no working directory in which to find \"", name, "\"");
    return directory;
}

Xvalue* xresolve_body(Text* name, Key<Directory*, "base"> base, Key<Directory*, "root"> root) {
    if (name->view().starts_with('/'))
        return (root.value() ? root.value() : the_root_directory())
            ->resolve(make_text(name->view().substr(1)));
    return directory_for_relative(name, base.value())->resolve(name);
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
