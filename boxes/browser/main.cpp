#include "boxes/browser/main.h"

#include <algorithm>

#include "elaborate/scopes/binding_table.h"
#include "elaborate/scopes/env.h"
#include "elaborate/toplevel/console.h"
#include "elaborate/toplevel/load.h"
#include "kernel/local_file.h"
#include "kernel/printer.h"
#include "runtime/files.h"

namespace vorn {

using Words = Array<Text*>;

// An error ends the file, not the program.
static void load_startup_file() {
    Text* path = get_init_file();
    if (!path) return;
    File* file = make<LocalFile>(path);
    try_catch([&] { in_directory_of(file, [&] { load(file, vorn_env); }); },
              [](Any thrown) {
                  if (!thrown.is<Exception*>()) throw_value(thrown);
              });
}

static bool starts_with(Words* words, std::string_view word) {
    return words->length > 0 && words->at(0)->view() == word;
}

static Words* without_first(Words* words) {
    Words* others = new_array<Text*>(std::max(words->length - 1, 0));
    std::copy(words->end() - others->length, words->end(), others->begin());
    return others;
}

static void run_program(Words* file_and_arguments) {
    remove_binding(vorn_env->bindings, "main"_sym);  // the program has one of its own
    command_line_application(file_and_arguments);
}

void vorn_main(Words* words) {
    Words* arguments = without_first(words);
    if (starts_with(arguments, "-i") || starts_with(arguments, "-n")) arguments = without_first(arguments);

    load_startup_file();
    if (starts_with(arguments, "-main")) return run_program(without_first(arguments));
    if (arguments->length > 1) {
        output("Too many arguments");
        HExit(1);
    }
}

void declare_main() {
    set_source_file("/vorn/boxes/browser");
    define<load_startup_file>("load-startup-file");
    define<vorn_main>("main");
}

}  // namespace vorn
