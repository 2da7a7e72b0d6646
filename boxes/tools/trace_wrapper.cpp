#include "boxes/tools/trace_wrapper.h"

#include <utility>

#include "boxes/core/property_list.h"
#include "elaborate/toplevel/macros.h"
#include "kernel/buffer.h"
#include "kernel/contexts.h"
#include "kernel/format.h"
#include "kernel/port.h"
#include "kernel/printer.h"
#include "kernel/symbols.h"

namespace vorn {

PROCEDURE(comment_indent, void(OutputPort* port, int blanks));

static Global<int> trace_level;

// Announced by the wrapper that is about to stop, to the stop that follows on the same thread: threads stop
// at once, each at its own procedure. The collector does not see the name here, but the wrapper's code holds
// it until the stop, which takes it whether the dialog shows the stop or the console does.
static constinit thread_local Symbol* stopping_name = nullptr;

Symbol* stopping_procedure() { return std::exchange(stopping_name, nullptr); }

// What the wrapper calls

void comment_indent_body(OutputPort* port, int blanks) {
    for (int i = 0; i < blanks; ++i) port->WriteCh(' ');
}

// The name is announced once the arguments are printed, since a program's own print method may stop on the
// way, and take it.
static void print_trace_args(Buffer* arguments, Symbol* name, int stops) {
    OutputPort* port = the_standard_output();
    comment_indent(port, trace_level);
    format(port, "~d Calling ~p with arguments {", trace_level, name);
    for (int i = 0; i < arguments->len; ++i) {
        if (i > 0) port->WriteCh(' ');
        if (arguments->aref(i) == keyword_marker) {
            format(port, "~p=~p", arguments->aref(i + 1), arguments->aref(i + 2));
            i += 2;
        } else {
            print(arguments->aref(i), port);
        }
    }
    format(port, "}~%");
    port->Flush();
    if (stops) stopping_name = name;
}

static void print_trace_return(Any value, Symbol* name, Type* type) {
    OutputPort* port = the_standard_output();
    comment_indent(port, trace_level);
    format(port, "~d Returned from ~a with values {~p}~%", trace_level, name, type ? value : ""_text);
    port->Flush();
}

// Its source

static List* quoted(Any datum) { return list_of("quote"_sym, datum); }
static List* buffer_method(Symbol* name) { return list_of(infix_dot(), "argv"_sym, name); }
static List* collect(Any expression) { return list_of(buffer_method("put"_sym), expression); }
Symbol* positional_name(int position) { return text_to_symbol(format_text("a~d", position)); }

static Any result_type(ProcType* type) {
    if (type->ret_types->length > 1) error("Can't break multiple return values");
    return type->ret_types->length ? Any(type->ret_types->at(0)) : "void"_sym;
}

static List* parameters_of(ProcType* type) {
    ListBuilder parameters;
    for (int i = 0; i < type->arg_types->length; ++i)
        parameters.append(typed_param(positional_name(i), type->arg_types->at(i)));
    for (int i = 0; i < length_of(type->keyword_names); ++i)
        parameters.append(
            initialized_param(type->keyword_names->at(i), type->keyword_types->at(i), "void"_sym));
    if (type->rest_args) parameters.append("..."_sym);
    return parameters.finish();
}

// Fills `argv` with the arguments as `apply` wants them: it takes no positional value after a keyword.
static void append_collection(ListBuilder& body, ProcType* type) {
    for (int i = 0; i < type->arg_types->length; ++i) body.append(collect(positional_name(i)));
    if (type->rest_args) {
        List* rest = list_of("rest-as-is"_sym);
        body.append(list_of("dotimes"_sym, list_of("i"_sym, list_of("length"_sym, rest)),
                            collect(list_of("aref"_sym, rest, "i"_sym))));
    }
    for (int i = 0; i < length_of(type->keyword_names); ++i) {
        Symbol* keyword = type->keyword_names->at(i);
        body.append(list_of("when"_sym, list_of("keyword-supplied?"_sym, keyword), collect(keyword_marker),
                            collect(quoted(keyword)), collect(keyword)));
    }
}

static List* step_level(Symbol* sign) {
    return list_of("set"_sym, "trace-level"_sym, list_of(sign, "trace-level"_sym, 1));
}

// A procedure without results returns none.
static List* call_and_return(Symbol* name, Any result, bool has_result) {
    List* call = list_of("apply"_sym, list_of("get-real-proc"_sym, quoted(name)),
                         list_of(buffer_method("vector!"_sym), "any"_sym));
    return list_of("let"_sym, list_of(infix_equal(), "val"_sym, call), step_level("-"_sym),
                   list_of("print-trace-return"_sym, "val"_sym, quoted(name), result),
                   has_result ? list_of("return"_sym, "val"_sym) : list_of("return"_sym));
}

List* make_instrumented_proc_body(ProcType* type, Symbol* name, int stops) {
    const Any result = result_type(type);
    ListBuilder body;
    body.append("let"_sym);
    body.append(initialized_param("argv"_sym, "Buffer"_sym, list_of("get-buffer"_sym)));
    append_collection(body, type);
    body.append(list_of("print-trace-args"_sym, "argv"_sym, quoted(name), stops));
    body.append(stops ? Any(list_of("instrumented-breakpoint"_sym)) : "void"_sym);
    body.append(step_level("+"_sym));
    body.append(call_and_return(name, result, type->ret_types->length > 0));
    return list_of("lambda"_sym, typed_param(parameters_of(type), result), body.finish());
}

bool is_used_by_wrappers(Symbol* name) {
    return is_one_of(name, "get-buffer"_sym, "Buffer.put"_sym, "Buffer.aref"_sym, "Buffer.vector!"_sym,
                     "apply"_sym, "get-real-proc"_sym, "HashTable.get"_sym, "print-trace-args"_sym,
                     "print-trace-return"_sym, "comment-indent"_sym, "FileOutputPort.Flush"_sym);
}

void declare_trace_wrapper() {
    define(make_instrumented_proc, "make-instrumented-proc");
    define(comment_indent, "comment-indent");
    define<print_trace_args>("print-trace-args");
    define<print_trace_return>("print-trace-return");
    define_variable(trace_level, "trace-level");
}

}  // namespace vorn
