#include "kernel/loaded_file.h"

#include "kernel/contexts.h"
#include "kernel/hash_table.h"
#include "kernel/lists.h"
#include "runtime/runtime.h"

namespace vorn {

static void init(LoadedFile* self, File* file) {
    self->file = file->copy(the_default_area());
    self->modified_time = file->modified_time();
}

static void add_dependency(LoadedFile* self, Any dependency) {
    if (!dependency.is<LoadedFile*>())
        dependency = list_of(dependency, dependency.as<File*>()->modified_time());
    self->dependencies = cons(dependency, self->dependencies);
}

// A file that was put back to an older version has changed too.
static bool has_changed(File* file, int time_then) { return file->modified_time() != time_then; }

// Files can depend on each other in a circle, so each is looked at once.
static bool is_out_of_date(LoadedFile* loaded, List*& visited) {
    if (memq(loaded, visited)) return false;
    visited = cons(loaded, visited);
    if (has_changed(loaded->file, loaded->modified_time)) return true;

    for (Any dependency : each(loaded->dependencies)) {
        if (List* record = dependency.try_as<List*>()) {
            if (has_changed(car(record).as<File*>(), cadr(record).as<int>())) return true;
        } else if (is_out_of_date(dependency.as<LoadedFile*>(), visited)) {
            return true;
        }
    }
    return false;
}

static int modified_since_load(LoadedFile* self) {
    List* visited = nullptr;
    return is_out_of_date(self, visited);
}

static int file_hash(Any file) { return file.as<File*>()->hash(); }
static int file_compare(Any a, Any b) { return a.as<File*>()->equal(b.as<File*>()); }

HashTable* make_file_table() {
    return make<HashTable>("hash-function"_key = closure<file_hash>(),
                           "hash-compare"_key = closure<file_compare>());
}

void declare_loaded_file() {
    Class<"LoadedFile", LoadedFile>()
        .field("next", &LoadedFile::next)
        .field("file", &LoadedFile::file)
        .field("dependencies", &LoadedFile::dependencies)
        .field("package", &LoadedFile::package)
        .field("modified-time", &LoadedFile::modified_time)
        .init<init>()
        .method<&LoadedFile::modified_since_load, modified_since_load>("modified-since-load?")
        .method<&LoadedFile::add_dependency, add_dependency>("add-dependency");

    define<file_hash>("file-hash");
    define<file_compare>("file-compare");
    define<make_file_table>("make-file-table");
}

}  // namespace vorn
