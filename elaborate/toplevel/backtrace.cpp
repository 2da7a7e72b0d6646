#include "elaborate/toplevel/backtrace.h"

#include <optional>
#include <string>

#include "elaborate/nodes/closure_node.h"
#include "elaborate/scopes/env.h"
#include "elaborate/scopes/env_frame.h"
#include "elaborate/syntax/class_def.h"
#include "elaborate/x86/debug_info.h"
#include "kernel/contexts.h"
#include "kernel/format.h"
#include "kernel/printer.h"
#include "runtime/hooks.h"
#include "runtime/native_frames.h"

namespace vorn {

template <class... Parts>
static void show(const Parts&... parts) {
    inspector_output(debug_output, parts...);
}

static void debugger_out(Rest parts) {
    for (Any part : parts) show(part);
}

static void report_error() {
    debug_output->Flush();
    if (const Node* node = running_node()) output(node->source, ':', node->line);
}

static void show_name(Symbol* class_name, Symbol* name) {
    if (name == field_defaults_name()) return show(class_name, "'s field defaults");
    if (class_name) show(class_name, '.');
    show(name);
}

// The activation is at the node that it is running, when that is known, as compiled code is at its pc.
static void show_interpreted_call(int number, EnvFrame* frame, const Node* at) {
    const ClosureNode* procedure = frame->lenv->cnode;
    if (!at || !at->source) at = procedure;
    show('#', number, "  ");
    show_name(procedure->class_name, procedure->method_name);
    show(" (");
    // The field defaults' only parameter is the part of the new instance, which no program names.
    if (procedure->method_name != field_defaults_name())
        for (Variable* variable : variables_of(frame->lenv)) {
            show(variable->name, '=', frame->lenv->lookup_value(variable->name, frame));
            if (variable->next) show(',');
        }
    output(") at ", at->source, ':', at->line);
}

// A block's frame is passed over: it belongs to the procedure, or the top level, further out.
static bool is_named_in_trace(const EnvFrame* frame) { return !frame->lenv || frame->lenv->cnode; }

// The frame is one that the trace names, or null for blocks at the top level.
static void show_trace_line(int number, EnvFrame* frame, const Node* at) {
    if (frame && frame->lenv)
        show_interpreted_call(number, frame, at);
    else
        show('#', number, "  top-level");
}

// Each activation further out is at the node from which the next one in was entered.
void backtrace_body(Key<EnvFrame*, "frame"> innermost, Key<int, "i"> first_number) {
    int number = first_number.value();
    const Node* at = innermost.supplied ? nullptr : running_node();
    for (EnvFrame* frame = innermost.value_or(interpreter_frame_chain()); frame;
         frame = frame->dynamic_link) {
        if (!is_named_in_trace(frame)) continue;
        show_trace_line(number++, frame, at);
        at = static_cast<Node*>(frame->entered_from);
    }
}

// The frame that names the activation whose innermost frame this is, or null for blocks at the top level.
static EnvFrame* activation_named_by(EnvFrame* innermost) {
    EnvFrame* frame = innermost;
    while (frame && !is_named_in_trace(frame)) frame = frame->dynamic_link;
    return frame;
}

static InterpretedStackFrame* interpreted_stack_frame(int number, EnvFrame* innermost, Object* running) {
    if (!innermost) return nullptr;
    auto* copy = allocate<InterpretedStackFrame>();
    copy->frame = innermost->frame;
    copy->supplied_keywords = innermost->supplied_keywords;
    copy->lenv = innermost->lenv;
    copy->dynamic_link = innermost->dynamic_link;
    copy->entered_from = innermost->entered_from;
    copy->number = number;
    copy->running = running;
    return copy;
}

bool is_library_procedure(ProcDebugInfo* info, Symbol* name) {
    return info->method_name == name && !is_a<DynloadProcDebugInfo>(info);
}

bool belongs_to_interpreter(ProcDebugInfo* info) {
    return is_library_procedure(info, "run"_sym) || is_library_procedure(info, "primitive-apply"_sym) ||
           is_library_procedure(info, "primitive-apply-any"_sym);
}

static void show_position(ProcDebugInfo* info, int pc) {
    if (!info->fname) return output("??");
    const int line = info->relative_pc_to_line(pc - info->address);
    output(info->fname, ':', line < 0 ? Any("??") : Any(line));
}

int PrintNativeFrame(int number, int pc) {
    ProcDebugInfo* info = pc_to_debug_info(pc);
    if (!info) {
        output('#', number, " ??");
        return true;
    }
    if (belongs_to_interpreter(info)) {
        backtrace("i"_key = number);
        return false;
    }
    show('#', number, ' ');
    show_name(info->class_name, info->method_name);
    show(" () at ");
    show_position(info, pc);
    return !is_library_procedure(info, "top-level-run"_sym);
}

// An error's trace follows its message, which has no line end of its own: the message's line ends on the port
// that has it, and the trace starts a line.
static int print_traced_frame(int number, int pc) {
    if (number == 0) Outputone('\n');
    return PrintNativeFrame(number, pc);
}

void print_stack_frame(EnvFrame* frame) {
    if (const auto* native = try_cast<DebuggerStackFrame>(frame))
        PrintNativeFrame(native->number, native->pc);
    else if (auto* interpreted = try_cast<InterpretedStackFrame>(frame))
        show_trace_line(interpreted->number, activation_named_by(interpreted),
                        static_cast<Node*>(interpreted->running));
    else
        show("Interpreter Stack Frame");
}

static bool is_program_code(ProcDebugInfo* info) { return is_a<DynloadProcDebugInfo>(info) && info->fname; }

// A syntax error that the debugger, being off, did not show. Its texts are copied, as a thread-local may not
// hold them; nor may ErrorPlace, which the inspector copies on the stack, hold what has to be destroyed.
struct UnsaidSyntaxError {
    std::string file, line_text;
    int line = 0;
};
static thread_local std::optional<UnsaidSyntaxError> unsaid_syntax_error;

// The report looks for the program's innermost compiled procedure, which is generated code, unless the
// interpreter comes first. So the walk ends at the first pc of generated code, or at the frame of the
// innermost interpreted activation, which lies on the stack inside the interpreter's own.
static void place_error(Word pc, Word frame) {
    unsaid_syntax_error.reset();
    error_place.kind = ErrorPlace::on_the_stack;
    const Word interpreted = to_word(this_thread.interpreter_frames);
    const Word last_frame = can_be_frame(interpreted) ? interpreted : this_thread.stack_base;
    int count = 0;
    error_place.pcs[count++] = pc;
    for (;
         count < ErrorPlace::most_pcs && is_executable_code(pc) && can_be_frame(frame) && frame < last_frame;
         frame = get_next_sp(frame))
        error_place.pcs[count++] = pc = get_next_pc(frame);
    error_place.pc_count = count;
}

static void note_said(ErrorPlace::Kind kind) {
    unsaid_syntax_error.reset();
    error_place.kind = kind;
}

static void place_syntax_error(Text* file, int line, Text* line_text) {
    note_said(ErrorPlace::said);
    unsaid_syntax_error = {std::string(file ? file->view() : ""),
                           std::string(line_text ? line_text->view() : ""), line};
}

static void say_unsaid_syntax_error() {
    if (!unsaid_syntax_error) return;
    const UnsaidSyntaxError said = *std::exchange(unsaid_syntax_error, std::nullopt);
    show_syntax_error(make_text(said.file), said.line, make_text(said.line_text));
}

void note_placed_error() { note_said(ErrorPlace::said); }
void note_error_placed_in_message() { note_said(ErrorPlace::said_in_message); }

// The innermost procedure of the program among the error's pcs, which answers its pc; library procedures are
// passed over. None when the interpreter comes first.
static ProcDebugInfo* program_code_of_error(Word& pc) {
    for (int i = 0; i < error_place.pc_count; ++i) {
        ProcDebugInfo* info = pc_to_debug_info(error_place.pcs[i]);
        if (!info) continue;
        if (belongs_to_interpreter(info)) break;
        if (is_program_code(info)) {
            pc = error_place.pcs[i];
            return info;
        }
    }
    return nullptr;
}

// " at ", the file and the line, or the empty text where the error has no place on the stack.
static Text* place_of_error() {
    if (error_place.kind != ErrorPlace::on_the_stack) return ""_text;
    Word pc = 0;
    if (ProcDebugInfo* info = program_code_of_error(pc)) {
        const int line = info->relative_pc_to_line(pc - info->address);
        return format_text(" at ~a:~a", info->fname, line < 0 ? Any("??") : Any(line));
    }
    const Node* node = running_node();
    if (!node) return ""_text;
    return node->source ? format_text(" at ~a:~d", node->source, node->line) : " at ??"_text;
}

// The message with its place, on a line of its own, also once the debugger has shown it with the stack: the
// debugger has ended the line of its prompt.
void report_error_place(Any thrown) {
    if (error_place.kind == ErrorPlace::said) return say_unsaid_syntax_error();
    Text* message = message_of_error(thrown);
    output(message ? message : ""_text, place_of_error());
}

DebuggerStackFrame* next_stack_frame(DebuggerStackFrame* frame) {
    const NativeFrame caller = visible_caller(frame->sp);
    return caller.frame ? make<DebuggerStackFrame>(frame->number + 1, caller.frame, caller.pc) : nullptr;
}

EnvFrame* frame_to_inspect(DebuggerStackFrame* frame) {
    ProcDebugInfo* info = pc_to_debug_info(frame->pc);
    EnvFrame* interpreted =
        info && belongs_to_interpreter(info)
            ? interpreted_stack_frame(frame->number, interpreter_frame_chain(), running_node())
            : nullptr;
    return interpreted ? interpreted : frame;
}

EnvFrame* deeper_frame(EnvFrame* frame) {
    if (auto* native = try_cast<DebuggerStackFrame>(frame)) {
        DebuggerStackFrame* caller = next_stack_frame(native);
        return caller ? frame_to_inspect(caller) : nullptr;
    }
    auto* interpreted = try_cast<InterpretedStackFrame>(frame);
    EnvFrame* named = interpreted ? activation_named_by(interpreted) : nullptr;
    return named ? interpreted_stack_frame(interpreted->number + 1, named->dynamic_link, named->entered_from)
                 : nullptr;
}

Env* get_debugger_stack_env(DebuggerStackFrame* frame) {
    const auto* info = try_cast<DynloadProcDebugInfo>(pc_to_debug_info(frame->pc));
    return info ? info->env : nullptr;
}

Env* get_debugger_compile_env(Any value) {
    Env* scope = nullptr;
    if (auto* native = value.try_as<DebuggerStackFrame*>())
        scope = get_debugger_stack_env(native);
    else if (const auto* frame = value.try_as<EnvFrame*>())
        scope = frame->lenv;
    return scope ? scope : the_environment();
}

void declare_backtrace() {
    Class<"InterpretedStackFrame", InterpretedStackFrame, EnvFrame>()
        .field("number", &InterpretedStackFrame::number)
        .field("running", &InterpretedStackFrame::running);
    define<debugger_out>("debugger-out");
    define<report_error>("report-error");
    define<running_node>("get-running-node");
    define(backtrace, "backtrace");
    define<breakpoint>("breakpoint");
    define<instrumented_breakpoint>("instrumented-breakpoint");
    define<print_stack_frame>("print-stack-frame");
    define<get_debugger_compile_env>("get-debugger-compile-env");
    define<get_next_sp>("get-next-sp");
    define<get_next_pc>("get-next-pc");
    define<next_stack_frame>("next-stack-frame");
    define<get_debugger_stack_env>("get-debugger-stack-env");
    define<PrintNativeFrame>("PrintNativeFrame");

    hooks.report_error = report_error;
    hooks.place_error = place_error;
    hooks.place_syntax_error = place_syntax_error;
    hooks.report_error_place = report_error_place;
    hooks.print_native_frame = print_traced_frame;
}

}  // namespace vorn
