#include "kernel/printer.h"

#include "kernel/any_ops.h"
#include "kernel/format.h"
#include "kernel/invoke.h"
#include "kernel/object_hash.h"
#include "runtime/hooks.h"
#include "runtime/runtime.h"

namespace vorn {

constexpr int max_digit_radix = 36;

static void output_void(OutputPort* port) { port->WriteText("<void>"_text); }

void print(Any value, OutputPort* port) {
    if (value.is_void()) return output_void(port);
    value.type->debug_print(value, port);
}

void print_each(OutputPort* port, std::initializer_list<Any> values) {
    for (Any value : values) print(value, port);
}

void Outputone(Any value) {
    const Context* context = the_current_context();
    if (!context || !context->error_output) return output_without_ports(value);
    print(value, context->error_output);
}

// Numbers

static void print_magnitude(Word magnitude, int radix, OutputPort* port) {
    if (magnitude == 0) return;
    if (radix < 2) fail("bad radix");
    print_magnitude(magnitude / radix, radix, port);
    port->WriteCh("0123456789ABCDEF"_text->at(static_cast<int>(magnitude % radix)));
}

void print_digits(int number, int radix, OutputPort* port) {
    if (number > 0) print_magnitude(number, radix, port);
}

void print_number_radix(int number, int radix, OutputPort* port) {
    if (number == 0) return port->WriteCh('0');
    if (number < 0) port->WriteText("-"_text);
    print_magnitude(number < 0 ? -number : number, radix, port);
}

void print_number(Any number, OutputPort* port) {
    if (number.is<float>()) return print_float(number.as<float>(), port);
    if (number.is<char>()) return port->WriteCh(number.as<char>());
    print_number_radix(number.as<int>(), number.is<Word>() ? 16 : 10, port);
}

int digit(char character, int radix) {
    if (radix < 1 || radix > max_digit_radix) fail("bad radix");
    const char letter = char_upcase(character);
    int value = -1;
    if (letter >= '0' && letter <= '9') value = letter - '0';
    if (letter >= 'A' && letter <= 'Z') value = letter - 'A' + 10;
    return value < radix ? value : -1;
}

// Composite values

namespace {

// Writes a blank before every item but the first.
class Separator {
public:
    explicit Separator(OutputPort* port) : port(port) {}

    void next_item() {
        if (has_begun) port->WriteCh(' ');
        has_begun = true;
    }

private:
    OutputPort* port;
    bool has_begun = false;
};

}  // namespace

void print_array(ArrayType* type, Any array, OutputPort* port) {
    if (!array.is_true()) return output_void(port);
    if (type->etype == type_of<char>()) return port->WriteText(from_word<Text*>(array.value));

    port->WriteText("#{"_text);
    Separator blanks(port);
    for (int i = 0; i < array_length_any(array); ++i) {
        blanks.next_item();
        print(aref_any(array, i), port);
    }
    port->WriteCh('}');
}

void print_static_array(StaticArrayType* type, Any array, OutputPort* port) {
    if (!array.is_true()) return output_void(port);
    inspector_output(port, "{static array of "_text, type->length, ' ', type->etype->name, ' ',
                     object_hash(array), '}');
}

void print_proc(ProcType*, Any procedure, OutputPort* port) {
    if (!procedure.is_true()) return output_void(port);
    inspector_output(port, "{proc "_text, object_hash(procedure), " addr = "_text, procedure.value, '}');
}

void print_list(List* list, OutputPort* port) {
    if (list && list->rest && list->first == "quote"_sym)
        return inspector_output(port, '\'', list->rest->first);

    port->WriteCh('{');
    Separator blanks(port);
    for (Any element : each(list)) {
        blanks.next_item();
        print(element, port);
    }
    port->WriteCh('}');
}

void print_object(Type* type, Object* object, OutputPort* port) {
    if (!object) return output_void(port);
    object = whole_object(object);  // a part prints as the object that it is part of
    if (type == type_of<Symbol*>()) return port->WriteText(cast<Symbol>(object)->pname);
    if (List* list = try_cast<List>(object)) return print_list(list, port);

    if (Type* printed = try_cast<Type>(object)) {
        if (!printed->name) return print_type(printed, port);
        return inspector_output(port, "{Type "_text, printed->name, ' ', object_hash(printed), '}');
    }

    Type* own_class = class_of(object);
    if (find_method(own_class, "print"_sym))
        runtime_invoke_method(own_class, "print"_sym, object, port);
    else
        inspector_output(port, '{', own_class->name, ' ', object_hash(object), '}');
}

// Types

static void print_types(Types* types, Separator& blanks, OutputPort* port) {
    for (int i = 0; i < length_of(types); ++i) {
        blanks.next_item();
        print_type(types->at(i), port);
    }
}

static void print_parameters(ProcType* type, OutputPort* port) {
    Separator blanks(port);
    print_types(type->arg_types, blanks, port);
    for (int i = 0; type->keyword_types && i < length_of(type->keyword_names); ++i) {
        blanks.next_item();
        inspector_output(port, type->keyword_names->at(i), ':');
        print_type(type->keyword_types->at(i), port);
    }
    if (type->rest_args) {
        blanks.next_item();
        port->WriteText("..."_text);
    }
}

static void print_results(Types* results, OutputPort* port) {
    if (length_of(results) <= 1) return print_type(length_of(results) ? results->at(0) : nullptr, port);
    port->WriteText("{return "_text);
    Separator blanks(port);
    print_types(results, blanks, port);
    port->WriteCh('}');
}

void print_type(Type* type, OutputPort* port) {
    if (!type) return port->WriteText("void"_text);
    if (type->name) return print(type->name, port);

    if (auto* procedure = type_as<ProcType>(type)) {
        port->WriteText("{proc {"_text);
        print_parameters(procedure, port);
        port->WriteText("}:"_text);
        print_results(procedure->ret_types, port);
    } else if (auto* array = type_as<ArrayType>(type)) {
        port->WriteText("{array "_text);
        print_type(array->etype, port);
    } else if (auto* static_array = type_as<StaticArrayType>(type)) {
        port->WriteText("{static-array "_text);
        print_type(static_array->etype, port);
        inspector_output(port, ' ', static_array->length);
    } else {
        inspector_output(port, "{Instance "_text, class_of(type)->name, ' ', object_hash(type));
    }
    port->WriteCh('}');
}

// What the language sees

static void print_rest(OutputPort* port, Rest values) {
    for (Any value : values) print(value, port);
}

void output_line(std::initializer_list<Any> parts) {
    writing_whole(debug_output, [&](OutputPort* line) {
        print_each(line, parts);
        line->WriteCh('\n');
    });
}

static void output_rest(Rest values) {
    writing_whole(debug_output, [&](OutputPort* line) {
        print_rest(line, values);
        line->WriteCh('\n');
    });
}

void declare_printer() {
    define_constant("nl", '\n');
    define_constant("BPW", word_bytes);
    define_constant("word-size", word_bits);
    define_constant("bool", type_of<int>());
    define_constant("true", 1, BA_PUBLIC);
    define_constant("false", 0, BA_PUBLIC);

    define<output_void>("output-void");
    define<print>("print", BA_PUBLIC);
    define<output_rest>("output", BA_PUBLIC);
    define<Outputone>("Outputone");
    define<print_rest>("inspector-output");
    define<print_number>("print-number");
    define<print_number_radix>("print-number-radix");
    define<print_digits>("print-digits");
    define<print_array>("print-array");
    define<print_static_array>("print-static-array");
    define<print_proc>("print-proc");
    define<print_type>("print-type");
    define<print_object>("print-object");
    define<print_list>("print-list");
    define<char_upcase>("char-upcase", BA_PUBLIC);
    define<digit>("digit", BA_PUBLIC);

    hooks.output_one = Outputone;
}

}  // namespace vorn
