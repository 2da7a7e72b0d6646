#include "boxes/tools/error_dialog.h"

#include <algorithm>
#include <string>

#include "boxes/core/font_graphic.h"
#include "boxes/core/frame.h"
#include "boxes/core/gui_manager.h"
#include "boxes/core/scroll_box.h"
#include "boxes/text/raster_box.h"
#include "boxes/text/raster_text.h"
#include "boxes/text/verbatim.h"
#include "boxes/tools/inspector.h"
#include "boxes/tools/stack_browser.h"
#include "boxes/tools/tool_windows.h"
#include "boxes/tools/trace_wrapper.h"
#include "boxes/tools/tracing.h"
#include "boxes/widgets/action.h"
#include "elaborate/nodes/node.h"
#include "elaborate/toplevel/backtrace.h"
#include "elaborate/x86/debug_info.h"
#include "host/timers.h"
#include "kernel/contexts.h"
#include "kernel/format.h"
#include "kernel/hooks.h"
#include "kernel/lists.h"
#include "kernel/string_buffer.h"
#include "kernel/threads.h"
#include "runtime/hooks.h"

namespace vorn {

struct StandardOutputBox : OutputPort {
    StringBuffer* buf;
    int is_empty;  // for programs to use

    INIT();
    METHOD(setup, void());
    METHOD(get_text, Verbatim*());  // all that was written since the last time
};

PROCEDURE(inspector_add_stack_frame, int(int number, int pc, int sp));  // answers whether to go on
PROCEDURE(inspector_showing_stack, void(int pc, int sp));
PROCEDURE(inspector_syntax_error_handler, void(Text* file, int line, Text* message));

static bool is_installed;
static OutputPort* console;                        // the error output that the box has replaced
constexpr std::size_t most_characters = 64 << 10;  // that an error's output keeps

// What another thread has written as its errors: all since its last error was reported, and what that one
// wrote. Only characters, which the collector need not see.
static thread_local std::string thread_error_output;
static thread_local std::string thread_last_error;

static bool is_other_thread() { return is_installed && !is_windows_thread(); }

static void write_on_console(std::string_view characters) {
    write_characters(console, characters);
    console->Flush();
}

static void write_for_other_thread(std::string_view characters) {
    write_on_console(characters);
    if (thread_error_output.size() >= most_characters) thread_error_output.erase(0, most_characters / 2);
    thread_error_output.append(characters);
}

// The box

static void init(StandardOutputBox* self) { self->setup(); }
static void setup(StandardOutputBox* self) { self->buf = get_string_buffer(); }

// A buffer that overflowed would raise an error, whose message would come here again.
static void forget_older_half(StringBuffer* buffer) {
    const int half = buffer->len / 2;
    std::copy_n(buffer->buf->data() + half, buffer->len - half, buffer->buf->data());
    buffer->len -= half;
}

static void write_character(StandardOutputBox* self, char character) {
    if (is_other_thread() && self == the_error_output()) return write_for_other_thread({&character, 1});
    if (self->buf->len >= int(most_characters)) forget_older_half(self->buf);
    self->buf->append(character);
}

static void write_slice(StandardOutputBox* self, Text* text, int start, int count) {
    for (int i = 0; i < count; ++i) self->WriteCh(text->at(start + i));
}

static void write_text(StandardOutputBox* self, Text* text) { self->WriteSlice(text, 0, text->length); }

static Text* take_text(StandardOutputBox* self) {
    Text* text = self->buf->take_text();
    self->setup();
    return text;
}

static Verbatim* get_text(StandardOutputBox* self) { return make<Verbatim>(take_text(self)); }

// The frames

static Text* qualified_name(ProcDebugInfo* info) {
    if (info->class_name) return format_text("~a.~a", info->class_name, info->method_name);
    return info->method_name ? info->method_name->pname : nullptr;
}

int inspector_add_stack_frame_body(int number, int pc, int sp) {
    if (is_other_thread()) {
        if (number == 0) write_for_other_thread("\n");
        return PrintNativeFrame(number, pc);
    }
    if (inspector->showing_error) return false;

    ProcDebugInfo* info = pc_to_debug_info(pc);
    if (!info) {
        inspector->add_stack_frame(number, nullptr, nullptr, -1, 0, 0);
        return true;
    }
    if (const Node* node = running_node(); node && belongs_to_interpreter(info)) {
        inspector->add_stack_frame(number, "at top level"_text, node->source, node->line, 0, 0);
        return false;
    }
    const int line = info->fname ? info->relative_pc_to_line(pc - info->address) : -1;
    inspector->add_stack_frame(number, qualified_name(info), info->fname, line, pc, sp);
    return !is_library_procedure(info, "top-level-run"_sym);
}

// The dialog

// The error may have struck in the middle of a click, a drag or a wait.
static void free_the_pointer() {
    if (theGuiManager) theGuiManager->clear_drag_state();
    release_pointer_grab();
    if (View* browser = browser_view()) HSetNormalCursor(browser->root);
}

static Graphic* dialog_buttons(Graphic* close) {
    if (!inspector->stack_frames) return close;
    return spaced_hbox(labelled_button("Exit"_text, [] { HExit(0); }), close,
                       labelled_button("Debug"_text, modal_loop_exit("debug"_sym)));
}

static void close_dialog(View* dialog) { dialog->exit_modal_loop("close"_sym); }

// Close has the keyboard, so that Return or Space dismisses the dialog.
static View* make_dialog(Graphic* message) {
    Graphic* close = labelled_button("Close"_text, modal_loop_exit("close"_sym));
    Graphic* contents = spaced_vbox(message, center(dialog_buttons(close)));
    contents->set_property("font-bold?"_key = true, "margin"_key = 10);
    auto* dialog = make<View>(contents, browser_view(), "center?"_key = true,
                              "close-action"_key = closure<close_dialog>(), "background"_key = gray);
    dialog->request_key_focus(close);
    return dialog;
}

// A text breaks only at its spaces, so a word that could be wider than a line, such as a long name or
// address, goes in pieces that a line holds, and a line may break between them.
static void append_line(RasterBox* paragraph, std::string_view line, int width, FFont* font) {
    std::size_t word_start = 0;
    int word_width = 0;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] == ' ') {
            word_start = at + 1;
            word_width = 0;
            continue;
        }
        word_width += CharWidth(font, line[at]);
        if (word_width > width && at > word_start) {
            paragraph->append_object(make<RasterText>(make_text(line.substr(0, at))));
            line.remove_prefix(at);
            at = word_start = 0;
            word_width = CharWidth(font, line[0]);
        }
    }
    paragraph->append_object(make<RasterText>(make_text(line)));
}

static std::string_view characters(Verbatim* message) {
    return message->text->txt->view(0, message->text->length);
}

// Its lines are broken where they are too long, and wherever they broke before.
static Graphic* wrapped(Verbatim* message, int width, FFont* font) {
    auto* paragraph = make<RasterBox>();
    std::string_view rest = characters(message);
    for (std::size_t end; (end = rest.find('\n')) != rest.npos; rest.remove_prefix(end + 1)) {
        append_line(paragraph, rest.substr(0, end), width, font);
        paragraph->append_object(br("psep"_key = 0));
    }
    append_line(paragraph, rest, width, font);
    return make<Frame>(paragraph, "width"_key = width);
}

// A message too long for the dialog is read in a window onto it, so that the buttons stay in view. The
// window's bar and border take some of the width, which the text gives up.
static Graphic* scrolled(Verbatim* message, int width, int height, FFont* font) {
    return make<Frame>(make<ScrollBox>(wrapped(message, width, font), "type"_key = "vertical"_sym),
                       "height"_key = height);
}

// The dialog stands over a window, centred and a third of the way down, and a long message would reach
// beyond the screen. So whatever is wider than that window is wrapped, and whatever is taller than two
// thirds of it, which is as tall as a dialog can be and still start inside it, scrolls; the console then has
// the whole message.
FittedDialog fitting_dialog(Verbatim* message, View* under, View* (*make_dialog)(Graphic* message)) {
    constexpr int side_without_browser = 600;
    View* dialog = make_dialog(message);
    const int widest = under ? under->graphic_get_width() : side_without_browser;
    const int tallest = (under ? under->graphic_get_height() : side_without_browser) * 2 / 3;
    const auto excess_width = [&] { return dialog->graphic_get_width() - widest; };
    const auto fits = [&] { return excess_width() <= 0 && dialog->graphic_get_height() <= tallest; };
    if (fits()) return {dialog, false};

    const int around_width = dialog->graphic_get_width() - message->graphic_get_width();
    const int around_height = dialog->graphic_get_height() - message->graphic_get_height();
    FFont* font = get_font(message);
    const int width = std::max(widest - around_width, side_without_browser / 2);
    dialog->discard();
    dialog = make_dialog(wrapped(message, width, font));
    if (fits()) return {dialog, false};

    dialog->discard();
    const int height = std::max(tallest - around_height, side_without_browser / 4);
    dialog = make_dialog(scrolled(message, width, height, font));
    const int excess = excess_width();
    if (excess <= 0) return {dialog, true};
    dialog->discard();
    return {make_dialog(scrolled(message, width - excess, height, font)), true};
}

void write_whole_on_console(Verbatim* message) {
    if (!console) return;
    write_on_console(characters(message));
    write_on_console("\n");
}

static Symbol* run_dialog(Verbatim* message) {
    const FittedDialog fitted = fitting_dialog(message, browser_view(), make_dialog);
    if (fitted.is_scrolled) write_whole_on_console(message);
    View* dialog = fitted.dialog;
    dialog->set_caption("Vorn Error"_text);
    hold_older_windows(dialog->root);
    dialog->show();
    return try_finally([=] { return wait_for_answer(dialog); }, [=] { dialog->destroy(); });
}

// The frames are about to be unwound, so no way back to them may remain. A break shows the frame that it
// stopped, and the inspector leads on from there.
static void debug(InspectorStackFrame* stopped) {
    if (stopped)
        inspector->inspect_object(stopped, nullptr);
    else
        inspector->backtrace();
    try_finally([] { inspector->show(); }, [] { inspector->inspect_object(nullptr, nullptr); });
}

// The error may have stopped the browser's window as it laid out or painted its page. That pass does not go
// on, although it waits under the dialog, so the window is painted again meanwhile, in passes of its own; a
// page that fails once more gives way to a notice.
static void with_browser_painted(const auto& body) {
    View* browser = browser_view();
    if (!browser || !browser->no_repaint) return in_layout_of_its_own(closure(body));
    browser->no_repaint = false;
    HInvalRect(browser->root, 0, 0, browser->graphic_get_width(), browser->graphic_get_height());
    try_finally([&] { in_layout_of_its_own(closure(body)); }, [=] { browser->no_repaint = true; });
}

// The reports of ended threads that came while another was shown, oldest first. In static data, which the
// collector sees.
static List* waiting_reports;

static void show_waiting_reports();

static void show_error(Verbatim* message, InspectorStackFrame* stopped = nullptr) {
    inspector->showing_error = true;
    const auto report = [=] {
        free_the_pointer();
        with_browser_painted([=] {
            if (run_dialog(message) == "debug"_sym) debug(stopped);
        });
    };
    try_finally(report, [] { inspector->clear(); });
    show_waiting_reports();
}

// One after another, each once the last is closed; not one inside the other.
static void show_waiting_reports() {
    static bool is_showing_them;
    if (is_showing_them) return;
    with_value(is_showing_them, true, [] {
        while (waiting_reports && !inspector->showing_error) {
            Text* message = waiting_reports->first.as<Text*>();
            waiting_reports = waiting_reports->rest;
            show_error(make<Verbatim>(message));
        }
    });
}

// Another thread's error is told on the console as it comes; the user hears of it if it ends the thread.
void inspector_showing_stack_body(int, int) {
    if (is_other_thread()) {
        thread_last_error = std::exchange(thread_error_output, {});
        return;
    }
    auto* box = try_cast<StandardOutputBox>(the_error_output());
    if (inspector->showing_error) {
        if (box && console) write_on_console(format_text("~a~%", take_text(box))->view());
        return;
    }
    show_error(box ? box->get_text() : make<Verbatim>("Error"_text));
}

// Called as the thread ends. Its dialog is shown by the windows' thread, once the ending thread's frames are
// gone, so it has no Debug. What the thread threw itself was not the error whose report it may have written
// last, and has no message of its own.
static void report_thread_termination(Any thrown) {
    std::string report = std::exchange(thread_last_error, {});
    thread_error_output.clear();
    if (!is_other_thread() || !error_reporting.debugger_on) return;
    if (!is_error(thrown)) report.clear();
    if (!report.empty() && report.back() != '\n') report += '\n';
    Text* message =
        format_text("~aThread terminated with exception ~a", make_text(report), describe_thrown(thrown));
    run_on_windows_thread(closure([=] {
        waiting_reports = append2_in_place(waiting_reports, list_of(message));
        if (!inspector->showing_error) show_waiting_reports();
    }));
}

void inspector_syntax_error_handler_body(Text* file, int line, Text* message) {
    if (has_syntax_error_place(file, line)) format(the_error_output(), "~p:~d~%", file, line);
    format(the_error_output(), "~p~%", message);
    inspector_showing_stack(0, 0);
}

// With the debugger off there is no dialog, and the message goes to the console, or to the error output that
// a page has put in place of the box; what was written meanwhile must not wait for the next error, which it
// would then seem to explain.
void show_unreported_error(Any thrown) {
    auto* box = try_cast<StandardOutputBox>(the_error_output());
    if (error_reporting.debugger_on) {
        if (is_installed && box && box->buf->len > 0) inspector_showing_stack(0, 0);
        return;
    }
    OutputPort* port = box ? console : the_error_output();
    if (!is_installed || !port) return;
    const auto write_line = [=](Text* text) {
        write_characters(port, format_text("~a~%", text)->view());
        port->Flush();
    };
    if (box && box->buf->len > 0) write_line(take_text(box));
    if (Text* message = message_of_error(thrown)) write_line(message);
}

// A breakpoint stops the program where the user can see it: in the dialog that an error opens, whose Debug
// shows the stopped frame first. Nothing unwinds, so Close lets the program go on. Another thread has no
// dialog, and stops at the console's prompt as before.
static void (*break_on_console)(Word pc, Word frame);

static Text* break_message(const StoppedProcedure& procedure) {
    constexpr const char* waits = "The program waits here until you close this dialog.";
    if (!procedure.name) return format_text("Break.~%~a", waits);
    if (!procedure.file || procedure.line <= 0) return format_text("Break at ~a.~%~a", procedure.name, waits);
    return format_text("Break at ~a, line ~d of ~a.~%~a", procedure.name, procedure.line,
                       last_component(procedure.file), waits);
}

// The stopped frame is the wrapper's, which shows what the traced procedure was called with, under the names
// of its parameters.
static void show_break(Word pc, Word frame) {
    if (is_other_thread() || inspector->showing_error) {
        stopping_procedure();  // taken all the same, so that a later break cannot show it
        return break_on_console(pc, frame);
    }
    const StoppedProcedure procedure = stopped_procedure();
    Text* title = format_text("#0 ~a", procedure.name ? procedure.name->pname : "the stopped frame"_text);
    auto* stopped = make<InspectorStackFrame>(title, source_link(procedure.file, procedure.line), 0, 0);
    stopped->frame = frame_to_inspect(make<DebuggerStackFrame>(0, frame, pc));
    if (procedure.name) stopped->renamed = list_to_vector(procedure.parameters);
    inspector->stack_frames = make<Backtrace>();  // for the dialog to offer Debug
    show_error(make<Verbatim>(break_message(procedure)), stopped);
}

void install_error_dialog() {
    error_reporting.report = inspector_showing_stack;
    error_reporting.print_frame = inspector_add_stack_frame;
    error_reporting.report_syntax = inspector_syntax_error_handler;
    is_installed = true;
    kernel_hooks.report_thread_termination = report_thread_termination;
    break_on_console = std::exchange(hooks.crawl_stack_frame, show_break);
    if (!console) console = the_error_output();
    the_current_context()->error_output = make<StandardOutputBox>();
}

void declare_error_dialog() {
    Class<"StandardOutputBox", StandardOutputBox, OutputPort>()
        .field("buf", &StandardOutputBox::buf)
        .field("empty?", &StandardOutputBox::is_empty)
        .init<init>()
        .override<write_character>("WriteCh")
        .override<write_text>("WriteText")
        .override<write_slice>("WriteSlice")
        .method<&StandardOutputBox::setup, setup>("setup")
        .method<&StandardOutputBox::get_text, get_text>("get-text");
    define(inspector_syntax_error_handler, "inspector-syntax-error-handler");
    define(inspector_showing_stack, "inspector-showing-stack");
    define(inspector_add_stack_frame, "inspector-add-stack-frame");
}

}  // namespace vorn
