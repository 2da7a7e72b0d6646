#include "boxes/browser/commands.h"

#include "boxes/browser/page_source.h"
#include "boxes/core/defaults.h"
#include "boxes/core/exceptions.h"
#include "boxes/core/print.h"
#include "boxes/core/view.h"
#include "boxes/documents/dialogue_forms.h"
#include "boxes/documents/document.h"
#include "boxes/documents/layout_forms.h"
#include "boxes/documents/typed_names.h"
#include "boxes/text/text_field.h"
#include "boxes/tools/tool_windows.h"
#include "boxes/tools/user_message.h"
#include "elaborate/reader/form.h"
#include "elaborate/syntax/compile.h"
#include "elaborate/toplevel/load.h"
#include "host/primitives.h"
#include "host/timers.h"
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

Action* open_file_body(Browser* browser) {
    return closure([=](Any field) { browser->load_file(file_typed_as(value_of(field).as<Text*>())); });
}

void set_default_font_size_body(Browser* browser, int points) {
    if (!is_windows_thread()) return on_windows_thread([=] { set_default_font_size(browser, points); });
    default_font_size = points;
    browser->k->set_property("font-size"_key = points);
}

void open_from_dialogue_body(Browser* browser) {
    if (!is_windows_thread()) return on_windows_thread([=] { open_from_dialogue(browser); });
    if (Text* name = popup_text_query("Open: "_text, "parent-view"_key = browser->view))
        browser->load_file(file_typed_as(name));
}

// A server can keep Save As waiting, and the window says so meanwhile. Escape in the window stops the wait;
// then the window says that, and the answer is null.
static Array<Text*>* read_unless_stopped(Browser* browser, Text* destination) {
    browser->set_status_field(format_text("Saving as ~a. Escape stops it.", destination));
    Array<Text*>* contents = nullptr;
    Any thrown;
    const bool is_read = run_protected(
        [&] { contents = read_whole_with_turns(browser, browser->context->initial_file); }, thrown);
    browser->set_status_field(is_read || thrown != reading_stopped ? ""_text
                                                                   : make_text(read_stopped_notice));
    if (!is_read && thrown != reading_stopped) throw_value(thrown);
    return contents;
}

// All is read before anything is written, since the destination may be the page's own file.
void save_from_dialogue_body(Browser* browser) {
    if (!is_windows_thread()) return on_windows_thread([=] { save_from_dialogue(browser); });
    Text* destination = popup_text_query("Save As: "_text, "parent-view"_key = browser->view);
    if (!destination) return;
    auto* file = try_cast<LocalFile>(file_typed_as(destination, "Save failed on "));
    if (!file) fail("Save As writes files of this machine only, not ", destination);
    if (!may_replace_file(file->file)) return;
    Array<Text*>* contents = read_unless_stopped(browser, destination);
    if (!contents) return;
    if (const int problem = replace_file(file->file, contents))
        fail("Save failed on ", destination, ": ", host_reason(problem));
}

// A page that failed has a document, but does not show it.
void print_page() {
    Graphic* contents = get_the_document()->document_graphic;
    if (!contents->connected_to_root) return user_message("There is no page to print"_text);
    print_graphic(contents);
}

// The whole report travels in the path, as a form for the server to evaluate. The windows have turns while
// the server is awaited.
static bool server_accepts_report(Any email, Any report) {
    Text* request = format_text("/vorn-server/{/vorndoc.report-bug ~w ~p ~w}", email, vorn_version(), report);
    const auto open = [=] {
        Form* reply = vorn_open(request);
        return std::pair{reply, reply->source};
    };
    return under_watch_cursor(browser_view(), [&] {
        return read_with_turns(the_browser.get(), "answer", open,
                               [](PageSource* reply) { return pop(reply) == "ok"_sym; });
    });
}

// The user is told of a failure in plain words, and has no use for a stack, nor for the error's message in
// the next error dialog.
static bool send_report(Any email, Any report) {
    bool is_sent = false;
    try_quietly(closure([&] { is_sent = server_accepts_report(email, report); }));
    return is_sent;
}

// A report that could not be sent is asked for again as it was, for the user to send again, keep or cancel.
void report_bug_body() {
    if (!is_windows_thread()) return on_windows_thread([] { report_bug(); });
    Text* email = ""_text;
    auto* report = make<TextBox>("width"_key = 400, "height"_key = 300);
    auto* email_field = make<TextField>(
        "label"_key = "email"_sym, "name"_key = "email"_sym, "width"_key = 400, "value"_key = email,
        "action"_key = closure([&](Any field) { email = value_of(field).as<Text*>(); }));
    Graphic* labels = spaced_vbox("Return e-mail:"_text, "Bug report:"_text, "cell-halign"_key = "right"_sym);
    Graphic* body = spaced_hbox(labels, spaced_vbox(email_field, report));

    for (;;) {
        if (body->parent) body->parent->remove_object(body);
        if (popup_dialogue(body, "ok"_key = "Send"_text, "reset"_key = ""_text) != "ok"_sym) return;
        if (send_report(email, value_of(report))) return;
        user_message("Couldn't send bug report.  Please mail to vorn-bugs@example.invalid"_text);
    }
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
