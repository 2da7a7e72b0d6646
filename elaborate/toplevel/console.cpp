#include "elaborate/toplevel/console.h"

#include "elaborate/nodes/node.h"
#include "elaborate/reader/file_forms.h"
#include "elaborate/scopes/binding_table.h"
#include "elaborate/scopes/compile_errors.h"
#include "elaborate/scopes/env.h"
#include "elaborate/syntax/compile.h"
#include "elaborate/toplevel/backtrace.h"
#include "elaborate/toplevel/contexts.h"
#include "elaborate/toplevel/load.h"
#include "kernel/contexts.h"
#include "kernel/format.h"
#include "kernel/invoke.h"
#include "kernel/local_file.h"
#include "kernel/printer.h"
#include "kernel/threads.h"
#include "runtime/collector.h"
#include "runtime/files.h"
#include "runtime/host_call.h"

namespace vorn {

using TextArray = Array<Text*>;

FileForm* standard_input;

static Any main_procedure(OpenEnv* env) {
    const Any main = elaborate("main"_sym, env);
    if (!type_as<ProcType>(main.type)) fail("main cannot be called");
    return main;
}

void invoke_main_body(OpenEnv* env, Vector* arguments, Key<OutputPort*, "stdout"> output,
                      Key<OutputPort*, "stderr"> error_output) {
    const Any main = main_procedure(env);
    Context* context = the_current_context();
    context->standard_output = output.value_or(context->standard_output);
    context->error_output = error_output.value_or(context->error_output);
    apply(main, arguments);
}

static bool takes_one_array(ProcType* main) {
    if (main->arg_types->length != 1 || main->rest_args) return false;
    Type* parameter = main->arg_types->at(0);
    return parameter == type_of<TextArray*>() || is_any(parameter);
}

static Vector* arguments_for(ProcType* main, TextArray* words) {
    if (takes_one_array(main)) return vector_of(words);
    Vector* arguments = new_array<Any>(words->length);
    for (int i = 0; i < words->length; ++i) arguments->at(i) = words->at(i);
    return arguments;
}

// A program whose main is missing or cannot be called is at fault as a whole, and the error names its file.
template <class... Parts>
[[noreturn]] static void refuse_program(File* program, const Parts&... message) {
    auto* place = allocate<Node>();
    place->source = format_text("~a", program);
    parse_error(place, message...);
}

// A main that takes the words one to a parameter must have a parameter for each word, and a word for each.
static void require_words_for(ProcType* main, TextArray* words, File* program) {
    const int wanted = main->arg_types->length;
    if (takes_one_array(main) || words->length == wanted || (main->rest_args && words->length > wanted))
        return;
    refuse_program(program, "main takes ", main->rest_args ? "at least " : "", wanted,
                   wanted == 1 ? " word" : " words",
                   " of the command line, the program's own name first, and was given ", words->length);
}

static void run_main(TextArray* words, File* program) {
    // Compiled code does not say where it is, and the file's last form must not take the blame.
    this_thread.running_node = nullptr;
    if (!lookup_binding(vorn_env->bindings, "main"_sym)) refuse_program(program, "main is not bound");
    const Any main = main_procedure(vorn_env);
    auto* type = type_as<ProcType>(main.type);
    // There is always a word to give it, the program's own name.
    if (type->arg_types->length == 0 && !type->rest_args)
        refuse_program(program,
                       "main needs a parameter for its arguments, as in {define {main arguments} ...}");
    require_words_for(type, words, program);
    apply(main, arguments_for(type, words));
}

// A program that cannot be read is a mistake on the command line, told on one line as a missing one is.
static void require_readable(File* program) {
    Text* path = cast<LocalFile>(program)->file;
    const int handle = host_open(path, "r"_text);
    if (handle == no_handle) {
        output("Open failed on ", path, ": ", host_reason(errno));
        HExit(1);
    }
    host_close(handle);
}

// The program's garbage is collected, as the console's and every page's is, in a context of its own; but what
// it writes on standard output is the program's alone. Its definitions still go into vorn-env, where `main`
// is looked for, and so a file that the start-up file loaded there is loaded for the program too.
static void enter_program_context() {
    HashTable* loaded_into_vorn_env = the_current_context()->loaded_files;
    Context* context = new_context(vorn_env, nullptr);
    silence_collections(context->default_area);
    context->package = vorn_env;
    context->loaded_files = loaded_into_vorn_env;
}

// An error has said what it is, but not always where; an object that was thrown has said neither, and an
// exception's message says what it was about.
static void report_uncaught(Any thrown) {
    if (!is_error(thrown)) {
        Type* type = thrown.type;
        inspector_output(debug_output, "Throw not caught: an object of class ",
                         type && type->name ? Any(type->name) : Any(type));
        Node* node = running_node();
        auto* exception = thrown.try_as<Exception*>();
        if (exception && exception->value.is<Text*>())
            inspector_output(debug_output, ", ", describe_thrown(thrown), node ? "," : "");
        if (node) return report_source_info(node);
        return output();  // the line ends all the same
    }
    report_error_place(thrown);
}

static void end_with_report(Any thrown) {
    report_uncaught(thrown);
    HExit(1);
}

void command_line_application(TextArray* arguments) {
    if (arguments->length == 0) {
        output("Usage: vorn [-i] -main FILE [ARGUMENT ...]");
        HExit(1);
    }
    enter_program_context();
    File* program = file_argstring_to_file(arguments->at(0));
    require_readable(program);
    try_catch(
        [&] {
            set_working_directory(program->make_anchor());
            load(program, vorn_env);
        },
        end_with_report);
    try_catch([&] { run_main(arguments, program); }, end_with_report);
    HExit(0);
}

static void read_eval_print_loop(Form* input, Env* env, OutputPort* port) {
    for (;;) {
        // An error in this form must not be reported at the place of the last one.
        this_thread.running_node = nullptr;
        print("vorn> "_text, debug_output);
        const Any datum = input->Parse("precedence"_key = equal_precedence);
        if (!datum.is_void())
            inspector_output(port, elaborate_at(datum, env, datum.try_as<Form*>() ?: input), '\n');
        else if (input->PeekCh() == end_of_input)  // and not just a stray closing brace
            HExit(0);
    }
}

static void read_eval_print_stdin(Env* env) {
    for (;;) try_catch([&] { read_eval_print_loop(standard_input, env, debug_output); }, report_uncaught);
}

static void load_application(Any) {
    Context* context = new_context(vorn_env, nullptr);
    context->working_directory = make<LocalFileDirectory>(make_text(""));
    read_eval_print_stdin(context->package);
}

void declare_console() {
    define_constant("textarray", type_of<TextArray*>());
    standard_input = make<FileForm>(nullptr, 1, 0, "stdin"_key = true);
    // What is typed at the prompt says where it came from, in traces and in reports of errors.
    standard_input->source = "standard input"_text;
    define_constant("standard-input", standard_input);
    define(invoke_main, "invoke-main");
    define<command_line_application>("command-line-application");
    define<read_eval_print_loop>("read-eval-print-loop");
    define<read_eval_print_stdin>("read-eval-print-stdin");
    define<load_application>("load-application");
}

}  // namespace vorn
