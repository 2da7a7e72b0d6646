// The console debugger. It shows a value and reads one-letter commands that lead on to its components, its
// type, the calling frame or the value of an expression. An error opens it on the frame that raised.
#include "elaborate/toplevel/inspector.h"

#include <unistd.h>

#include "elaborate/nodes/node.h"
#include "elaborate/reader/file_forms.h"
#include "elaborate/scopes/compile_errors.h"
#include "elaborate/scopes/env.h"
#include "elaborate/scopes/env_frame.h"
#include "elaborate/syntax/compile.h"
#include "elaborate/syntax/form_compiler.h"
#include "elaborate/syntax/front_end_states.h"
#include "elaborate/toplevel/backtrace.h"
#include "elaborate/toplevel/console.h"
#include "kernel/examiner.h"
#include "kernel/lists.h"
#include "kernel/printer.h"
#include "runtime/hooks.h"

namespace vorn {

// Standard input, ending at the end of each line.
struct InspectorForm : Form {
    int saw_newline;
    char peek;  // read ahead, or 0
    int : 0;

    METHOD(read_it, int());
    METHOD(reset, void());
};

static constexpr int console_width = 80;

static InspectorForm* inspector_input;
static TruncatedOutputPort* crawl_output_port;
static Global<List*> crawl_stack;  // the current object, then the way back

// Input

static int read_it(InspectorForm* self) {
    const int character = standard_input->ReadCh();
    if (character == '\n' || character == end_of_input) self->saw_newline = true;
    return character;
}

static int peek_character(InspectorForm* self) {
    if (self->saw_newline) return end_of_input;
    if (self->peek) return self->peek;
    const int character = self->read_it();
    if (character != end_of_input) self->peek = static_cast<char>(character);
    return character;
}

static int read_character(InspectorForm* self) {
    if (self->saw_newline) return end_of_input;
    return self->peek ? std::exchange(self->peek, 0) : self->read_it();
}

// A new line of standard input, which is named and counted as it is at the prompt.
static void reset(InspectorForm* self) {
    if (self->saw_newline) self->peek = 0;
    self->saw_newline = false;
    self->source = standard_input->source;
    self->line = standard_input->line;
}

// The end of the line that led here is no command.
static void skip_blank_rest_of_line() {
    FileForm* input = standard_input;
    while (input->column > 0 && input->ptr < input->len && input->PeekCh() <= ' ') input->ReadCh();
}

static Any inspector_read() { return inspector_input->Parse("precedence"_key = equal_precedence); }

// Commands

static void crawl_push(Any value) { crawl_stack = cons(value, crawl_stack); }
static void crawl_pop() { crawl_stack = cdr(crawl_stack); }

static Any inspector_elaborate(Any subject) {
    FeState* state = elaborator_fe_state();
    state->package = the_current_context()->package;
    state->form = inspector_input;  // for the place of its errors
    return try_catch(
        [&] {
            const Any datum = inspector_read();
            Node* node = placing_errors_by(
                state, [&] { return compile(datum, get_debugger_compile_env(subject), state); });
            return run_in_frame(node, subject.try_as<EnvFrame*>());
        },
        [](Any) { return Any(); });
}

// One step.
static Any macro_expand(List* form) {
    const auto* macro = try_cast<Macro>(get_form_compiler(the_environment(), car(form).as<Symbol*>()));
    return macro ? (*macro->expander)(form->rest) : form;
}

static Any component_of(Any subject, Any key) {
    if (Symbol* name = key.try_as<Symbol*>()) {
        if (!is_class(subject.type)) return {};
        // The fields of the whole object, which the subject may hold by one part of it.
        return get_slot_by_name(subject.type, name, to_word(whole_object(from_word<Object*>(subject.value))));
    }
    if (!key.is<int>()) return {};

    const int index = key.as<int>();
    if (List* list = subject.try_as<List*>())
        return index >= 0 && index < list_length(list) ? nth(list, index) : Any();
    if (auto* type = type_as<ArrayType>(subject.type))
        return get_array_element(type, index, subject.value, false);
    if (auto* type = type_as<StaticArrayType>(subject.type))
        return get_static_array_element(type, index, subject.value, false);
    return {};
}

static int maybe_crawl_component(Any subject, Any key) {
    const Any component = component_of(subject, key);
    if (!component.is_void()) crawl_push(component);
    return !component.is_void();
}

static Any inspector_help(Any) {
    output("?    -- print summary of inspector commands.");
    output("a -- print address");
    output("c form -- inspect elaborated expression.");
    output("d -- go to deeper stack frame.");
    output("e form -- print value of elaborated expression.");
    output("m -- macro expand the current value which should be a list.");
    output("p  -- print current object without truncating.");
    output("q  -- exit the inspector.");
    output("t -- go to type of current object.");
    output("u  -- go back to inspecting previous object.");
    output("x  -- display object's contents or other relevant information.");
    output("nn -- display the nnth component of the current object.");
    return {};
}

static void go_up(OutputPort* port) {
    if (crawl_stack && crawl_stack->rest)
        crawl_pop();
    else
        print("you can't go up from here.\n", port);
}

static bool is_stack_frame(Any subject) {
    return subject.try_as<DebuggerStackFrame*>() || subject.try_as<InterpretedStackFrame*>();
}

static void go_deeper(Any subject, OutputPort* port) {
    if (!is_stack_frame(subject))
        print("Not a stack frame.", port);
    else if (EnvFrame* caller = deeper_frame(subject.as<EnvFrame*>()))
        crawl_push(caller);
    else
        print("End of stack.", port);
}

static void obey(Any command, Any subject, TruncatedOutputPort* port) {
    if (command == "u"_sym) return go_up(port);
    if (command == "c"_sym) return crawl_push(inspector_elaborate(subject));
    if (command == "d"_sym) return go_deeper(subject, port);
    if (command == "e"_sym) return print(inspector_elaborate(subject), port);
    if (command == "m"_sym) return crawl_push(macro_expand(subject.as<List*>()));
    if (command == "t"_sym) return crawl_push(subject.type);
    if (command == "p"_sym) return print(subject, port->real_output_port());
    if (command == "x"_sym) return inspector_examine(subject);
    if (command == "a"_sym) return print(subject.value, port);
    if (command == "?"_sym)
        inspector_help(port);
    else if (!maybe_crawl_component(subject, command))
        print("illegal command.\n", port);
}

static void show(Any subject, OutputPort* port) {
    if (auto* frame = subject.try_as<EnvFrame*>())
        print_stack_frame(frame);
    else
        print(subject, port);
}

// Someone at a terminal answers the prompt. Input from a file or a pipe is the program's, or the top level's,
// and nobody there waits to be asked: so the debugger shows what it stops at and lets it go on, as q does,
// and reads nothing.
static bool has_someone_to_ask() { return isatty(STDIN_FILENO); }

static Any command_loop(TruncatedOutputPort* port, Any shown) {
    if (!has_someone_to_ask()) {
        const Any subject = crawl_stack ? crawl_stack->first : Any();
        if (shown != subject) {
            show(subject, port);
            // A frame ends its own line; what follows starts a line of its own, as after q at the prompt.
            if (!subject.try_as<EnvFrame*>()) print("\n", port);
        }
        return "q"_sym;
    }
    skip_blank_rest_of_line();
    for (;;) {
        const Any subject = crawl_stack ? crawl_stack->first : Any();
        if (std::exchange(shown, subject) != subject) show(subject, port);

        print("\ndebug: ", port);
        inspector_input->reset();
        const Any command = inspector_read();
        // What follows, such as the error with its place, starts a line of its own.
        if (command == "q"_sym || (command.is_void() && standard_input->eof)) {
            print("\n", port);
            return "q"_sym;
        }
        obey(command, subject, port);
    }
}

static Any crawl_command_loop(TruncatedOutputPort* port) { return command_loop(port, {}); }

// An error in a command opens the inspector again, and leaving that one must lead back to where this one was.
// Nor must what is evaluated here hide where the program stopped.
static Any inspect(Any subject, Any shown) {
    List* outer = crawl_stack;
    Node* stopped_at = running_node();
    const ErrorPlace struck_at = error_place;
    crawl_stack = list_of(subject);
    return try_finally([&] { return command_loop(crawl_output_port, shown); },
                       [&] {
                           crawl_stack = outer;
                           this_thread.running_node = stopped_at;
                           error_place = struck_at;
                       });
}

Any crawl(Any subject) { return inspect(subject, {}); }

static Any crawl_address(Word address, Type* type) { return crawl({type, address}); }

static EnvFrame* innermost_frame(Word pc, Word sp) {
    return frame_to_inspect(make<DebuggerStackFrame>(0, sp, pc));
}

static void crawl_stack_frame(Word pc, Word sp) { crawl(innermost_frame(pc, sp)); }

// The trace has just shown the frame.
static void inspect_traced_frame(Word pc, Word sp) {
    EnvFrame* frame = innermost_frame(pc, sp);
    inspect(frame, frame);
}

void declare_inspector() {
    Class<"InspectorForm", InspectorForm, Form>()
        .field("saw-newline?", &InspectorForm::saw_newline)
        .field("peek", &InspectorForm::peek)
        .override<read_character>("ReadCh")
        .override<peek_character>("PeekCh")
        .method<&InspectorForm::read_it, read_it>("read-it")
        .method<&InspectorForm::reset, reset>("reset");
    inspector_input = allocate<InspectorForm>();
    define_constant("inspector-input", inspector_input);
    crawl_output_port = make<TruncatedOutputPort>(debug_output, console_width);
    define_constant("crawl-output-port", crawl_output_port);

    define_variable(crawl_stack, "crawl-stack");
    define<crawl_pop>("crawl-pop");
    define<crawl_push>("crawl-push");
    define<crawl_address>("c");
    define<macro_expand>("macro-expand");
    define<crawl>("crawl");
    define<crawl_command_loop>("crawl-command-loop");
    define<maybe_crawl_component>("maybe-crawl-component");
    define<inspector_read>("inspector-read");
    define<inspector_elaborate>("inspector-elaborate");
    define<inspector_help>("inspector-help");
    define<crawl_stack_frame>("crawl-stack-frame");

    hooks.crawl_stack_frame = crawl_stack_frame;
    hooks.inspect_traced_frame = inspect_traced_frame;
}

}  // namespace vorn
