#include "elaborate/nodes/run_call.h"

#include "kernel/invoke.h"
#include "runtime/runtime.h"

namespace vorn {

Node* get_keyword_arg(Symbol* name, Array<Symbol*>* names, Nodes* values) {
    for (int i = 0; i < length_of(names); ++i)
        if (names->at(i) == name) return values->at(i);
    return nullptr;
}

void check_keyword_arguments(Node* call, ProcType* type, Arguments* given) {
    Array<Symbol*>* names = given->keyword_names;
    for (int i = 0; i < length_of(names); ++i) {
        Symbol* name = names->at(i);
        if (!is_keyword_name(type->keyword_names, name)) {
            if (!type->rest_args)
                parse_error(call, "Unknown keyword ", name, " to procedure ", get_call_proc_name(call));
            continue;
        }
        for (int earlier = 0; earlier < i; ++earlier)
            if (names->at(earlier) == name)
                parse_error(call, "Keyword ", name, " given twice to procedure ", get_call_proc_name(call));
    }
}

namespace {

// Evaluates a call's arguments into words. Each step answers false if an argument left an exit pending.
struct ArgumentWriter {
    const Call& call;
    EnvFrame* frame;
    CState* control;
    Word* next;

    IN_LINE bool put(Node* argument, Type* type) {
        Any value;
        if (!evaluate(argument, frame, control, value)) return false;
        blame(argument);  // a value of the wrong type is the fault of the argument that gave it
        next = put_words(next, value, type);
        return true;
    }

    bool put_positional() {
        const Types* types = call.type->arg_types;
        if (length_of(call.arguments->args) < types->length)
            parse_error(call.node, "Too few arguments to procedure ", get_call_proc_name(call.node));
        if (call.has_receiver) next = put_words(next, call.receiver, types->at(0));
        for (int i = call.has_receiver; i < types->length; ++i)
            if (!put(call.arguments->args->data()[i], types->data()[i])) return false;
        return true;
    }

    bool put_keywords() {
        const Arguments* given = call.arguments;
        for (int i = 0; i < length_of(call.type->keyword_names); ++i) {
            Type* type = call.type->keyword_types->at(i);
            Node* argument =
                get_keyword_arg(call.type->keyword_names->at(i), given->keyword_names, given->keyword_args);
            if (!argument)
                next = put_words(next, {}, type);
            else if (!put(argument, type))
                return false;
            *next++ = argument != nullptr;
        }
        return true;
    }

    bool append_to_rest(Vector* rest, Node* argument) {
        Any value;
        if (!evaluate(argument, frame, control, value)) return false;
        arguments::append(rest, value);
        return true;
    }

    bool put_rest(Vector* rest) {
        const Arguments* given = call.arguments;
        for (int i = call.type->arg_types->length; i < length_of(given->args); ++i)
            if (!append_to_rest(rest, given->args->at(i))) return false;
        for (int i = 0; i < length_of(given->keyword_names); ++i) {
            Symbol* name = given->keyword_names->at(i);
            if (is_keyword_name(call.type->keyword_names, name)) continue;
            arguments::append(rest, keyword_marker);
            arguments::append(rest, name);
            if (!append_to_rest(rest, given->keyword_args->at(i))) return false;
        }
        *next++ = to_word(rest);
        return true;
    }
};

// The elements follow.
struct StackVector {
    Word header = array_header(type_of<Vector*>());
    Vector vector{};
};

}  // namespace

static Any apply_for_several_results(const Call& call, const Word* words, int count) {
    const Types* types = call.type->ret_types;
    auto* results = static_cast<Word*>(__builtin_alloca(types->length * sizeof(Any)));
    apply_words_with_result(call.callee, words, count, results);

    Vector* values = new_array<Any>(types->length);
    const Word* next = results;
    for (int i = 0; i < types->length; ++i) values->at(i) = take_words(next, types->at(i));
    return values;
}

IN_LINE static Any apply_callee(const Call& call, const Word* words, int count) {
    const Types* results = call.type->ret_types;
    if (results->length > 1) return apply_for_several_results(call, words, count);
    if (results->length == 1 && is_any(results->data()[0])) {
        Any result;
        apply_words_with_result(call.callee, words, count, &result);
        return result;
    }
    const Word result = apply_words(call.callee, words, count);
    return results->length && results->data()[0] ? box(result, results->data()[0]) : Any();
}

[[gnu::flatten]] Any call_with_words(const Call& call, EnvFrame* frame, CState* control) {
    if (!call.callee) raise_void_reference(call.node);

    // As compiled code is checked when it is made, a call is checked once for each type of callee that it
    // meets.
    if (length_of(call.arguments->keyword_names) && call.arguments->keywords_checked_for != call.type) {
        check_keyword_arguments(call.node, call.type, call.arguments);
        call.arguments->keywords_checked_for = call.type;
    }

    const ProcType* type = call.type;
    const int most_words = 2 * type->arg_types->length + 3 * length_of(type->keyword_names) + 1;
    auto* words = static_cast<Word*>(__builtin_alloca(most_words * sizeof(Word)));
    ArgumentWriter writer{call, frame, control, words};
    if (!writer.put_positional() || !writer.put_keywords()) return {};

    const int extra = length_of(call.arguments->args) - type->arg_types->length;
    if (type->rest_args) {
        const int most_elements = extra + 3 * length_of(call.arguments->keyword_names);
        auto* rest = new (__builtin_alloca(sizeof(StackVector) + most_elements * sizeof(Any))) StackVector;
        if (!writer.put_rest(&rest->vector)) return {};
    } else if (extra > 0) {
        parse_error(call.node, "Too many arguments to procedure ", get_call_proc_name(call.node));
    }

    blame(call.node);
    return apply_callee(call, words, writer.next - words);
}

Any run_call(const Call& call, EnvFrame* frame, CState* control) {
    return perform_call(call, frame, control);
}

static Any run_call_primitive(Node* node, EnvFrame* frame, CState* control, Word closure, ProcType* type,
                              Any receiver, Arguments* arguments, int is_method) {
    if (is_method) receiver = {type->arg_types->at(0), unbox(receiver, type->arg_types->at(0))};
    return run_call({node, from_word<Closure*>(closure), type, arguments, is_method != 0, receiver}, frame,
                    control);
}

void declare_run_call() {
    Class<"arguments", Arguments>()
        .field("args", &Arguments::args)
        .field("keyword-names", &Arguments::keyword_names)
        .field("keyword-args", &Arguments::keyword_args)
        .field("keywords-checked-for", &Arguments::keywords_checked_for);
    define<run_call_primitive>("run-call");
    define<get_keyword_arg>("get-keyword-arg");
    define<type_vector_words>("type-vector-words");
}

}  // namespace vorn
