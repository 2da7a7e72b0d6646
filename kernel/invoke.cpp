#include "kernel/invoke.h"

#include <alloca.h>

#include "kernel/access.h"
#include "kernel/buffer.h"
#include "kernel/console_ports.h"
#include "kernel/hooks.h"
#include "runtime/class_layout.h"
#include "runtime/runtime.h"

namespace vorn {

// A larger rest vector goes into the current area, lest it step over the end of the stack.
constexpr int max_rest_arguments_on_stack = 256;

// The index of the first keyword marker from `start` on, or the vector's length.
static int next_keyword(Vector* arguments, int start) {
    for (int i = start; i < arguments->length; ++i) {
        if (!is_keyword_marker(arguments->at(i))) continue;
        if (i + 3 > arguments->length) fail("Unexpected keyword marker");
        return i;
    }
    return arguments->length;
}

int is_keyword_name(Array<Symbol*>* names, Symbol* name) {
    for (int i = 0; i < length_of(names); ++i)
        if (names->at(i) == name) return true;
    return false;
}

int find_keyword_index(Vector* arguments, Symbol* name) {
    for (int i = next_keyword(arguments, 0); i < arguments->length; i = next_keyword(arguments, i + 3))
        if (arguments->at(i + 1) == name) return i + 2;
    return -1;
}

// Hands over the marker, the name and the value of each keyword that is not declared.
template <class Put>
static void put_extra_keywords(Vector* arguments, Array<Symbol*>* declared, const Put& put) {
    for (int i = next_keyword(arguments, 0); i < arguments->length; i = next_keyword(arguments, i + 3)) {
        Symbol* name = arguments->at(i + 1).as<Symbol*>();
        if (is_keyword_name(declared, name)) continue;
        put(keyword_marker);
        put(name);
        put(arguments->at(i + 2));
    }
}

void process_extra_keywords(Vector* arguments, Array<Symbol*>* declared, Buffer* extras) {
    put_extra_keywords(arguments, declared, extras->put);
}

static Text* name_of(Closure* closure) { return kernel_hooks.proc_or_method_name(to_word(closure)); }

void runtime_call_error(Text* message, Closure* closure) { fail(message, " ", name_of(closure)); }

namespace {

// Lays the arguments of one call out as the words that its procedure type asks for.
class ArgumentLayout {
public:
    ArgumentLayout(ProcType* type, Vector* arguments, Word* words)
        : type(type), arguments(arguments), words(words) {}

    static int most_words_for(ProcType* type) {
        return 2 * type->arg_types->length + 3 * length_of(type->keyword_types) + 1;
    }

    int word_count() const { return count; }
    bool is_positional(int index) const {
        return index < arguments->length && !is_keyword_marker(arguments->at(index));
    }

    // Answers whether there were enough.
    bool add_positionals() {
        if (arguments->length < type->arg_types->length) return false;
        for (int i = 0; i < type->arg_types->length; ++i) {
            if (!is_positional(i)) return false;
            add(arguments->at(i), type->arg_types->at(i));
        }
        return true;
    }

    void add_keywords() {
        for (int i = 0; i < length_of(type->keyword_types); ++i) {
            Type* keyword_type = type->keyword_types->at(i);
            const int index = find_keyword_index(arguments, type->keyword_names->at(i));
            if (index >= 0)
                add(arguments->at(index), keyword_type);
            else
                for (int word = 0; word < words_of(keyword_type); ++word) words[count++] = 0;
            words[count++] = index >= 0;
        }
    }

    // The vector is empty, and has room for all the arguments.
    void add_rest(Vector* rest) {
        const auto put = [rest](Any value) { arguments::append(rest, value); };
        for (int i = type->arg_types->length; is_positional(i); ++i) put(arguments->at(i));
        put_extra_keywords(arguments, type->keyword_names, put);
        words[count++] = to_word(rest);
    }

private:
    void add(Any value, Type* parameter) {
        if (is_any(parameter)) {
            words[count++] = to_word(value.type);
            words[count++] = value.value;
        } else {
            const Word converted = cast_from_any(value, parameter);
            words[count++] = converted;
        }
    }

    ProcType* type;
    Vector* arguments;
    Word* words;
    int count = 0;
};

}  // namespace

static Any call_for_first_result(Closure* closure, Types* results, const Word* words, int count) {
    if (!needs_hidden_result(results)) {
        const Word result = apply_words(closure, words, count);
        return results->length ? cast_to_any(result, results->at(0)) : Any();
    }
    auto* block = static_cast<Word*>(alloca(type_vector_words(results) * word_bytes));
    apply_words_with_result(closure, words, count, block);
    Type* first = results->at(0);
    return is_any(first) ? Any(from_word<Type*>(block[0]), block[1]) : cast_to_any(block[0], first);
}

static int bytes_for_vector(int elements) { return word_bytes + sizeof(Vector) + elements * sizeof(Any); }

static Vector* empty_vector_in(void* memory) {
    auto* vector = displaced<Vector>(memory, word_bytes);
    header_of(vector) = array_header(type_of<Vector*>());
    vector->length = 0;
    return vector;
}

Any runtime_call(Closure* closure, ProcType* type, Vector* arguments) {
    if (!closure) fail("Call to void procedure");

    auto* words = static_cast<Word*>(alloca(ArgumentLayout::most_words_for(type) * word_bytes));
    ArgumentLayout layout(type, arguments, words);
    if (!layout.add_positionals()) runtime_call_error("Too few arguments to procedure"_text, closure);
    layout.add_keywords();

    if (!type->rest_args) {
        if (layout.is_positional(type->arg_types->length))
            runtime_call_error("Too many arguments to procedure"_text, closure);
    } else if (arguments->length <= max_rest_arguments_on_stack) {
        void* memory = alloca(bytes_for_vector(arguments->length));
        layout.add_rest(empty_vector_in(memory));
    } else {
        layout.add_rest(arguments::empty_vector_with_room(arguments->length));
    }
    return call_for_first_result(closure, type->ret_types, words, layout.word_count());
}

Any apply(Any procedure, Vector* arguments) {
    auto* type = type_as<ProcType>(procedure.type);
    if (!type) fail("Call to non-procedure ", procedure);
    return runtime_call(from_word<Closure*>(procedure.value), type, arguments);
}

Any call_body(Any procedure, Rest arguments) { return apply(procedure, arguments.vector); }

Binding* find_method(Type* type, Symbol* name) {
    Binding* member = type ? get_binding(type, name) : nullptr;
    return member && member->method ? member : nullptr;
}

Any lookup_method(Type* type, Symbol* name) { return find_method(type, name); }

static Binding* required_method(Type* type, Symbol* name) {
    Binding* method = find_method(type, name);
    if (!method) fail(name, " method not found in class ", type ? type->name : nullptr);
    return method;
}

// The class's master has its tables, and so its overrides: the table of the copy of the base that the
// receiver leads to, when it is an instance of the class.
static Closure* implementation(Binding* method, Type* type, Vector* arguments) {
    int part_offset = 0;
    if (length_of(arguments) > 0) {
        const Any receiver = arguments->at(0);
        if (receiver.type == type && receiver.value && is_class(type))
            part_offset = method_table(from_word<Object*>(receiver.value))->offset;
    }
    const int part_bit_offset = offset_of_copy(type, method->binder, part_offset) * 8;
    return from_word<Closure*>(get_method_closure(type->master, part_bit_offset, method->offset));
}

// A table's entry expects the receiver as the class that introduced the slot, not as the one that overrides
// it.
static Binding* introducing_binding(Binding* method) { return get_binding_1(method->binder, method->name); }

static Any call_method(Binding* method, Type* type, Vector* arguments) {
    return runtime_call(implementation(method, type, arguments), cast<ProcType>(method->type), arguments);
}

Any apply_method(Type* type, Symbol* name, Vector* arguments) {
    return call_method(introducing_binding(required_method(type, name)), type, arguments);
}

Any runtime_invoke_method_body(Type* type, Symbol* name, Rest arguments) {
    return apply_method(type, name, arguments.vector);
}

Any runtime_invoke_binding_body(Binding* method, Type* type, Rest arguments) {
    const bool is_in_further_base = subclass_of(type, method->binder) > 0;
    return call_method(is_in_further_base ? introducing_binding(method) : method, type, arguments.vector);
}

Any compiler_invoke_method_body(Type* type, Symbol* name, Package* package, Type* accessor, Rest arguments) {
    Binding* method = required_method(type, name);
    if (!binding_access_valid(method, type, package, accessor))
        fail("Can't access slot ", name, " in ", type->name);
    return call_method(introducing_binding(method), type, arguments.vector);
}

Any compiler_runtime_new_body(Type* type, Package* package, Rest arguments) {
    if (!new_access_valid(type, package) || !is_class(type) || !type->master)
        fail("Cannot create instance of class ", type);
    const Any instance(type, default_make_instance(nullptr, type));
    arguments[0] = instance;
    apply_method(type, "init"_sym, arguments.vector);
    return instance;
}

void inspector_invoke_method(Any value, Symbol* name) {
    if (is_class(value.type)) runtime_invoke_method(value.type, name, value, debug_output);
}

void declare_invocation() {
    define(runtime_invoke_binding, "runtime-invoke-binding");
    define(runtime_invoke_method, "runtime-invoke-method");
    define<apply_method>("apply-method");
    define(compiler_invoke_method, "compiler-invoke-method");
    define(compiler_runtime_new, "compiler-runtime-new");
    define<apply>("apply", BA_PUBLIC);
    define(call, "call");
    define<name_of>("proc_or_method_name");
    define<runtime_call_error>("runtime-call-error");
    define<runtime_call>("runtime-call");
    define<is_keyword_name>("is-keyword-name?");
    define<find_keyword_index>("find-keyword-index");
    define<process_extra_keywords>("process-extra-keywords");
    define<runtime_invoke_method_body>("%invoke-method");
    define<lookup_method>("lookup-method");
    define<inspector_invoke_method>("inspector-invoke-method");
}

}  // namespace vorn
