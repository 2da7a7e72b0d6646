#include "elaborate/scopes/compile_errors.h"

#include "elaborate/nodes/node.h"
#include "elaborate/reader/data_forms.h"
#include "elaborate/scopes/fe_state.h"
#include "elaborate/toplevel/backtrace.h"
#include "kernel/contexts.h"
#include "kernel/error_reporting.h"
#include "kernel/format.h"
#include "kernel/printer.h"
#include "kernel/string_buffer.h"
#include "runtime/runtime.h"

namespace vorn {

namespace {

struct Position {
    Text* file;
    int line;
};

}  // namespace

static Position position_of(Any source) {
    if (auto* form = source.try_as<Form*>()) return {form->source, form->line};
    if (auto* pair = source.try_as<ListAsForm*>()) return {pair->source, pair->line};
    if (auto* state = source.try_as<FeState*>()) return position_of(state->form);
    if (auto* node = source.try_as<Node*>()) return {node->source, node->line};
    if (Form* form = elaborating_front_end ? elaborating_front_end->form : nullptr)
        return {form->source, form->line};
    return {""_text, 0};
}

void call_syntax_error(Text* file, int line, Text* prefix, Vector* parts) {
    note_placed_error();
    Text* message = build_text([&](StringBuffer* buffer) {
        format(buffer->output, "~p: ", prefix);
        print_message_parts(buffer, {parts->begin(), parts->end()});
        buffer->append('\n');
    });
    vorn_syntax_error(file ? file : ""_text, line, message);
}

[[noreturn]] static Any report_parse_error(Any source, Rest parts) {
    const auto [file, line] = position_of(source);
    call_syntax_error(file, line, "Syntax error"_text, parts.vector);
}

[[noreturn]] static Any report_parse_error_at(Text* file, int line, Rest parts) {
    call_syntax_error(file, line, "Syntax error"_text, parts.vector);
}

[[noreturn]] static Any report_compiler_error(Rest parts) {
    call_syntax_error(""_text, 0, "Compiler error:"_text, parts.vector);
}

[[noreturn]] static Any report_runtime_error(Node* node, Rest parts) {
    Text* message = build_text([&](StringBuffer* buffer) {
        print("Runtime Error: "_text, buffer->output);
        print_message_parts(buffer, {parts.vector->begin(), parts.vector->end()});
    });
    this_thread.running_node = node;  // only now: printing a part can run interpreted code
    raise_error(message);
}

void raise_void_reference(Node* node) {
    this_thread.running_node = node;
    raise_error(void_reference_message());
}

void raise_parse_error(Any source, std::initializer_list<Any> parts) {
    report_parse_error(source, Rest(array_of(parts)));
}

void raise_parse_error_at(Text* file, int line, std::initializer_list<Any> parts) {
    report_parse_error_at(file, line, Rest(array_of(parts)));
}

void raise_compiler_error(std::initializer_list<Any> parts) { report_compiler_error(Rest(array_of(parts))); }

void raise_runtime_error(Node* node, std::initializer_list<Any> parts) {
    report_runtime_error(node, Rest(array_of(parts)));
}

void declare_compile_errors() {
    define<call_syntax_error>("call-syntax-error");
    define<report_parse_error>("parse-error");
    define<report_parse_error_at>("parse-error-source-line");
    define<report_runtime_error>("runtime-error");
    define<report_compiler_error>("compiler-error");
}

}  // namespace vorn
