#include "boxes/browser/commands.h"

#include <cstdlib>

#include "boxes/browser/page_source.h"
#include "boxes/core/defaults.h"
#include "boxes/core/exceptions.h"
#include "boxes/core/print.h"
#include "boxes/core/view.h"
#include "boxes/documents/dialogue_forms.h"
#include "boxes/documents/document.h"
#include "boxes/documents/layout_forms.h"
#include "boxes/text/text_field.h"
#include "boxes/tools/user_message.h"
#include "elaborate/reader/form.h"
#include "elaborate/syntax/compile.h"
#include "elaborate/toplevel/load.h"
#include "host/primitives.h"
#include "kernel/contexts.h"
#include "kernel/error_reporting.h"
#include "kernel/format.h"
#include "kernel/invoke.h"
#include "kernel/local_file.h"
#include "kernel/name_space.h"
#include "kernel/printer.h"
#include "kernel/symbols.h"
#include "kernel/text.h"
#include "kernel/url.h"
#include "runtime/host_call.h"

namespace vorn {

Action* back_button_body(Browser* browser) {
    return closure([=](Any) { browser->back(); });
}

Action* forward_button_body(Browser* browser) {
    return closure([=](Any) { browser->forward(); });
}

Action* reload_button_body(Browser* browser) {
    return closure([=](Any) { browser->reload(); });
}

Action* source_button_body(Browser* browser) {
    return closure([=](Any) { browser->view_source(); });
}

static Any value_of(Any field) { return runtime_invoke_method(field.type, "get-value"_sym, field); }

// A name that starts with ~ is one in the home folder, as the host's own dialogs take it.
static Text* in_home(std::string_view path) {
    const char* home = std::getenv("HOME");
    if (!home || !(path == "~" || path.starts_with("~/"))) return nullptr;
    return concatenate({home, path.substr(1)});
}

// Open, Save As and the location take the same names: those of the name space, and the host's own paths,
// which lie under /local/. The name space answers null for a name that it lacks, and faults below one.
static File* file_typed_as(Text* name) {
    check_address_length(name);
    const std::string_view path = name->view();
    Text* host_path = in_home(path);
    if (!host_path && path.starts_with('/') &&
        !the_root_directory()->get(to_symbol(path.substr(1, path.find('/', 1) - 1))))
        host_path = name;
    File* file = try_cast<File>(xresolve(host_path ? concatenate({"/local/", host_path->view()}) : name));
    if (!file) fail("Open failed on ", name);
    return file;
}

Action* open_file_body(Browser* browser) {
    return closure([=](Any field) { browser->load_file(file_typed_as(value_of(field).as<Text*>())); });
}

void set_default_font_size_body(Browser* browser, int points) {
    default_font_size = points;
    browser->k->set_property("font-size"_key = points);
}

void open_from_dialogue_body(Browser* browser) {
    if (Text* name = popup_text_query("Open: "_text, "parent-view"_key = browser->view))
        browser->load_file(file_typed_as(name));
}

// All is read before anything is written, since the destination may be the page's own file.
void save_from_dialogue_body(Browser* browser) {
    Text* destination = popup_text_query("Save As: "_text, "parent-view"_key = browser->view);
    if (!destination) return;
    auto* file = try_cast<LocalFile>(file_typed_as(destination));
    if (!file) fail("Save As writes files of this machine only, not ", destination);
    if (!may_replace_file(file->file)) return;
    Array<Text*>* contents = read_whole_with_turns(browser, browser->context->initial_file);
    if (const int problem = replace_file(file->file, contents))
        fail("Open failed on ", destination, ": ", host_reason(problem));
}

// A page that failed has a document, but does not show it.
void print_page() {
    Graphic* contents = get_the_document()->document_graphic;
    if (!contents->connected_to_root) return user_message("There is no page to print"_text);
    print_graphic(contents);
}

// The whole report travels in the path, as a form for the server to evaluate.
static bool server_accepts_report(Any email, Any report) {
    Form* reply =
        vorn_open(format_text("/vorn-server/{/vorndoc.report-bug ~w ~p ~w}", email, vorn_version(), report));
    return try_finally([=] { return pop(reply) == "ok"_sym; }, [=] { reply->Close(); });
}

// The user is told of a failure in plain words, and has no use for a stack, nor for the error's message in
// the next error dialog.
static bool send_report(Any email, Any report) {
    bool is_sent = false;
    try_quietly(closure([&] { is_sent = server_accepts_report(email, report); }));
    return is_sent;
}

void report_bug_body() {
    Text* email = ""_text;
    auto* report = make<TextBox>("width"_key = 400, "height"_key = 300);
    auto* email_field = make<TextField>(
        "label"_key = "email"_sym, "name"_key = "email"_sym, "width"_key = 400, "value"_key = email,
        "action"_key = closure([&](Any field) { email = value_of(field).as<Text*>(); }));
    Graphic* labels = spaced_vbox("Return e-mail:"_text, "Bug report:"_text, "cell-halign"_key = "right"_sym);
    Graphic* body = spaced_hbox(labels, spaced_vbox(email_field, report));

    if (popup_dialogue(body, "ok"_key = "Send"_text, "reset"_key = ""_text) != "ok"_sym) return;
    if (!send_report(email, value_of(report)))
        user_message("Couldn't send bug report.  Please mail to vorn-bugs@example.invalid"_text);
}

void show_version() { user_message(format_text("Vorn Version ~a", vorn_version())); }

void exit_if_confirmed() {
    Graphic* question = obj_to_graphic("Are you sure you want to exit Vorn?"_text);
    if (popup_dialogue(question, "cancel"_key = "Cancel"_text, "reset"_key = ""_text) != "ok"_sym) return;
    output("Closing browser");
    HExit(0);
}

void declare_browser_commands() {
    define(set_default_font_size, "set-default-font-size");
    define(back_button, "back-button");
    define(source_button, "source-button");
    define(forward_button, "forward-button");
    define(reload_button, "reload-button");
    define(open_file, "open-file");
    define(open_from_dialogue, "open-from-dialogue");
    define(save_from_dialogue, "save-from-dialogue");
    define(report_bug, "report-bug");
}

}  // namespace vorn
