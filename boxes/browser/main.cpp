#include "boxes/browser/main.h"

#include <algorithm>

#include "boxes/browser/browser.h"
#include "boxes/core/exceptions.h"
#include "boxes/core/gui_manager.h"
#include "boxes/documents/origin_check.h"
#include "boxes/tools/error_dialog.h"
#include "elaborate/scopes/binding_table.h"
#include "elaborate/scopes/env.h"
#include "elaborate/toplevel/backtrace.h"
#include "elaborate/toplevel/console.h"
#include "elaborate/toplevel/contexts.h"
#include "elaborate/toplevel/load.h"
#include "host/primitives.h"
#include "kernel/local_file.h"
#include "kernel/printer.h"
#include "kernel/text.h"
#include "runtime/files.h"

namespace vorn {

using Words = Array<Text*>;

PROCEDURE(load_startup_file, void());
PROCEDURE(event_loop, void());

static constexpr int browser_heap_size = 16 << 20;

// An error ends the file, not the program, and is told as one that nothing caught.
static void told_and_passed_over(const auto& body) {
    Any thrown;
    if (run_protected(body, thrown)) return;
    if (!thrown.is<Exception*>()) throw_value(thrown);
    if (is_error(thrown)) report_error_place(thrown);
}

void load_startup_file_body() {
    Text* path = get_init_file();
    if (!path) return;
    File* file = make<LocalFile>(path);
    List* built_in_links = logical_name_links();
    told_and_passed_over([&] { in_directory_of(file, [&] { load(file, vorn_env); }); });
    told_and_passed_over([&] { trust_links_added_since(built_in_links); });
}

// An error ends one event. The host ends the process, when the last window goes.
void event_loop_body() {
    for (;;)
        ignoring_exceptions([] {
            Any thrown;
            if (run_protected([] { HDispatchWindowEvent(); }, thrown)) return;
            if (!thrown.is<Exception*>()) throw_value(thrown);
            show_unreported_error(thrown);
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

// A name that names nothing would leave the browser with no page, and so with no window to end it by.
static File* rooted_file(Text* name) {
    File* file = xresolve_filename(name);
    if (!file) fail("Open failed on ", name);
    return file;
}

// Two slashes lead into the name space of files: //http/host/page.vorn.
static File* first_page(Words* arguments) {
    if (arguments->length == 0) return rooted_file("/vorn/docs/welcome.vorn"_text);
    const std::string_view name = arguments->at(0)->view();
    if (name.starts_with("//")) return rooted_file(make_text(name.substr(1)));
    return file_argstring_to_file(arguments->at(0));
}

static void run_browser(Words* arguments) {
    new_context(vorn_env, nullptr, "max-size"_key = browser_heap_size);
    File* page = first_page(arguments);
    make_browser(true, "root?"_key = true)->load_file(page);
    event_loop();
}

void vorn_main(Words* words) {
    Words* arguments = without_first(words);
    if (starts_with(arguments, "-i") || starts_with(arguments, "-n")) arguments = without_first(arguments);

    load_startup_file();
    theGuiManager = make<GuiManager>();
    if (starts_with(arguments, "-main")) return run_program(without_first(arguments));
    if (arguments->length > 1) {
        output("Too many arguments");
        HExit(1);
    }
    run_browser(arguments);
}

void declare_main() {
    define<vorn_main>("main");
    define(event_loop, "event-loop");
    define(load_startup_file, "load-startup-file");
}

void set_default_logical_names() {
    set_logical_name("vorn-server"_sym, "/http/localhost:7777"_text);
    set_logical_name("vorn"_sym, concatenate({"/local/", data_directory()->view()}));
}

}  // namespace vorn
