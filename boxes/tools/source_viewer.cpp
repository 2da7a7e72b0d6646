#include "boxes/tools/source_viewer.h"

#include <algorithm>

#include "boxes/core/scroll_box.h"
#include "boxes/text/verbatim.h"
#include "boxes/tools/doc_links.h"
#include "boxes/tools/tool_windows.h"
#include "boxes/tools/user_message.h"
#include "elaborate/x86/debug_info.h"
#include "kernel/error_reporting.h"
#include "kernel/format.h"
#include "kernel/name_space.h"
#include "kernel/text.h"

namespace vorn {

PROCEDURE(file_source_code, CodeText*(File* file, int line, int highlight));
PROCEDURE(binding_to_source_file, Text*(Binding* procedure));
PROCEDURE(binding_to_line_number, int(Binding* procedure));

// The library has no source to show, and it is no fault to ask for it.
template <class Body>
static auto or_null(const Body& body) {
    decltype(body()) result = nullptr;
    try_quietly(closure([&] { result = body(); }));
    return result;
}

File* try_source_file_body(Text* name) {
    return or_null([=] { return xresolve_filename(name); });
}

// Answers the file's source, or null: with no reason when the file does not open, as the library's do not,
// and with the reason when it opens and cannot be read, such as a page longer than one text.
static CodeText* source_code(File* file, int line, int highlight, Text*& reason) {
    InputPort* port = or_null([=] { return file->read_open(); });
    if (!port) return nullptr;
    CodeText* code = nullptr;
    const auto read = [&] {
        Text* source = read_verbatim(port);
        // A line feed at the very start makes no line, and the lines would be numbered one short.
        if (source->length > 0 && source->at(0) == '\n') source = concatenate({"\n", source->view()});
        code = make<CodeText>(source, "highlight"_key = highlight ? line : 0);
    };
    try_finally([&] { try_quietly(closure(read), &reason); }, [=] { port->Close(); });
    return code;
}

CodeText* file_source_code_body(File* file, int line, int highlight) {
    Text* reason = nullptr;
    return source_code(file, line, highlight, reason);
}

static void show_source(SimpleTextEditor*, File* file, Key<int> line, Key<int>, Key<int> highlight) {
    constexpr int lines_above = 10;
    Text* reason = nullptr;
    CodeText* code = source_code(file, line.value_or(1), highlight.value(), reason);
    if (!code) {
        if (reason) user_message(format_text("The source of ~p cannot be shown: ~a", file, reason));
        return;
    }

    Text* name = format_text("~p", file);
    auto* scroller = make<ScrollBox>(make<WordPickFrame>(code, "word-picker"_key = goto_word_doc));
    Graphic* heading =
        spaced_hbox(close_button(), in_leftover_width(make<Verbatim>(name, "font-bold?"_key = true)));
    auto* window = make<View>(tool_column(heading, scroller), browser_view(),
                              "vorn-window-type"_key = "source file"_text, "width"_key = tool_window_width,
                              "height"_key = tool_window_height);
    window->set_caption(format_text("Source of ~a", name));
    window->do_layout();
    scroller->scroll_to("y"_key = code->line_height() * std::max(line.value() - lines_above, 0));
    window->show();
}

void show_source_file_body(File* file, Key<int, "line"> line, Key<int, "highlight?"> highlight) {
    if (!file) return;
    the_text_editor->show_source(file, "line"_key = line.value_or(1), "column"_key = 0,
                                 "highlight?"_key = highlight.value());
}

static ProcDebugInfo* debug_info_of(Binding* procedure) {
    const Closure* body = procedure->closure();
    return body ? pc_to_debug_info(body->code) : nullptr;
}

Text* binding_to_source_file_body(Binding* procedure) {
    const ProcDebugInfo* info = debug_info_of(procedure);
    return info ? info->fname : nullptr;
}

int binding_to_line_number_body(Binding* procedure) {
    int first_line = 1;
    if (const auto* info = try_cast<DynloadProcDebugInfo>(debug_info_of(procedure)))
        for (const LineNumber* entry : chain(info->line_number_info)) first_line = entry->line;
    return first_line;
}

void show_method_source_body(Binding* procedure) {
    if (Text* name = binding_to_source_file(procedure))
        show_source_file(try_source_file(name), "line"_key = binding_to_line_number(procedure));
}

void declare_source_viewer() {
    Class<"TextEditor", TextEditor>().abstract<&TextEditor::show_source>("show-source");
    Class<"SimpleTextEditor", SimpleTextEditor, TextEditor>().override<show_source>("show-source");
    define(show_method_source, "show-method-source");
    define(try_source_file, "try-source-file");
    define(file_source_code, "file-source-code");
    define(show_source_file, "show-source-file");
    define(binding_to_source_file, "binding->source-file");
    define(binding_to_line_number, "binding->line-number");
    define_variable(the_text_editor, "the-text-editor");
}

}  // namespace vorn
