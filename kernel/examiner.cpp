#include "kernel/examiner.h"

#include "kernel/access.h"
#include "kernel/invoke.h"
#include "kernel/printer.h"
#include "runtime/class_layout.h"
#include "runtime/runtime.h"
#include "runtime/slot_value.h"

namespace vorn {

void inspector_examine(Any value) {
    if (!value.is_void()) value.type->examine(value);
}

void examine_print_component(Any name, Any value) {
    inspector_output(truncated_output_port, " ["_text, name, "] "_text, value, '\n');
}

// Instances

static Any field_value(Binding* field, Word object) { return read_field(field, object); }
static Word part_for(Type* type, int base_index, Word object) {
    return object + direct_base_offset(type, base_index) / 8;
}

static void examine_own_fields(Type* type, Word object) {
    for (Binding* member : chain(type->bindings))
        if (!member->constant) examine_print_component(member->name, field_value(member, object));
}

// In the order in which the fields lie: the first base's, the class's own, the further bases'.
static void examine_object(Type* type, Word object) {
    if (!type || length_of(type->base_classes) == 0) return;
    Types& bases = *type->base_classes;
    examine_object(bases[0], object);
    examine_own_fields(type, object);
    for (int i = 1; i < bases.length; ++i) examine_object(bases[i], part_for(type, i, object));
}

Any get_slot_by_name(Type* type, Symbol* name, Word object) {
    if (Binding* member = get_binding_1(type, name))
        return member->constant ? Any() : field_value(member, object);
    for (int i = 0; i < length_of(type->base_classes); ++i) {
        Type* base = type->base_classes->at(i);
        const Any value = get_slot_by_name(base, name, part_for(type, i, object));
        if (!value.is_void()) return value;
    }
    return {};
}

// Arrays

namespace {

// What arrays and static arrays have in common.
struct Elements {
    Type* type;
    int length;
    Word data;

    static Elements of(ArrayType* type, Word array) {
        return {type->etype, from_word<Text*>(array)->length, array + word_bytes};
    }
    static Elements of(StaticArrayType* type, Word array) { return {type->etype, type->length, array}; }

    // The message is that of generated code's bounds check.
    bool admits(int index, int report) const {
        if (index >= 0 && index < length) return true;
        if (report) error("Array index out of bounds");
        return false;
    }

    Any get(int index) const { return get_slot_value(type, index * type->immediate_size, data); }
    Any set(int index, Any value) const {
        return set_slot_value(type, index * type->immediate_size, data, value);
    }
};

}  // namespace

// A run of equal elements shows as its first one and a line of dots; the last element always shows.
static void examine_elements(Type* element_type, int length, Word data) {
    const Elements elements{element_type, length, data};
    bool is_skipping = false;
    for (int i = 0; i < length; ++i) {
        const bool repeats = i > 0 && i < length - 1 && elements.get(i) == elements.get(i - 1);
        if (!repeats)
            examine_print_component(i, elements.get(i));
        else if (!is_skipping)
            truncated_output_port->WriteText(" ...\n"_text);
        is_skipping = repeats;
    }
}

template <class Metatype>
static void examine_array(Metatype* type, Word array) {
    const Elements elements = Elements::of(type, array);
    examine_elements(elements.type, elements.length, elements.data);
}

Any get_array_element(ArrayType* type, int index, Word array, int report) {
    const Elements elements = Elements::of(type, array);
    return elements.admits(index, report) ? elements.get(index) : Any();
}

Any set_array_element(ArrayType* type, int index, Word array, Any value, int report) {
    const Elements elements = Elements::of(type, array);
    return elements.admits(index, report) ? elements.set(index, value) : Any();
}

Any get_static_array_element(StaticArrayType* type, int index, Word array, int report) {
    const Elements elements = Elements::of(type, array);
    return elements.admits(index, report) ? elements.get(index) : Any();
}

Any set_static_array_element(StaticArrayType* type, int index, Word array, Any value, int report) {
    const Elements elements = Elements::of(type, array);
    return elements.admits(index, report) ? elements.set(index, value) : Any();
}

Any vorn_source(Any value) {
    if (value.is_void()) return "void"_sym;
    if (!is_class(value.type)) return value;
    if (value.is<List*>() || value.is<Symbol*>()) return list_of("quote"_sym, value);
    return runtime_invoke_method(value.type, "vorn-source"_sym, value);
}

// The methods by which every type examines and prints its values

// The whole object, which a pair may hold by one part of it.
static void examine_instance(Type* self, Any value) {
    examine_object(self, to_word(whole_object(from_word<Object*>(value.value))));
}
static void examine_number(NumericType*, Any value) { print_number(value, debug_output); }
static void examine_procedure(ProcType* self, Any value) { print_proc(self, value, debug_output); }

template <class Metatype>
static void examine_array_value(Metatype* self, Any value) {
    examine_array(self, value.value);
}

static void debug_print_instance(Type* self, Any value, OutputPort* port) {
    print_object(self, from_word<Object*>(value.value), port);
}

static void debug_print_number(NumericType*, Any value, OutputPort* port) { print_number(value, port); }

static void declare_type_methods() {
    Class<"type", Type>(reopen)
        .method<&Type::examine, examine_instance>("examine")
        .method<&Type::debug_print, debug_print_instance>("debug-print");
    Class<"numeric-type", NumericType, Type>(reopen)
        .override<examine_number>("examine")
        .override<debug_print_number>("debug-print");
    Class<"array-type", ArrayType, Type>(reopen)
        .override<examine_array_value<ArrayType>>("examine")
        .override<print_array>("debug-print");
    Class<"static-array-type", StaticArrayType, Type>(reopen)
        .override<examine_array_value<StaticArrayType>>("examine")
        .override<print_static_array>("debug-print");
    Class<"proc-type", ProcType, Type>(reopen).override<examine_procedure>("examine").override<print_proc>(
        "debug-print");
}

void declare_examiner() {
    declare_type_methods();

    define<inspector_examine>("inspector-examine");
    define<vorn_source>("vorn-source", BA_PUBLIC);
    define<examine_print_component>("examine-print-component");
    define<examine_object>("examine-object");
    define<examine_own_fields>("examine-object-1");
    define<get_slot_by_name>("get-slot-by-name");
    define<examine_array<ArrayType>>("examine-array");
    define<examine_array<StaticArrayType>>("examine-static-array");
    define<examine_elements>("examine-array-1");
    define<get_array_element>("get-array-element");
    define<set_array_element>("set-array-element");
    define<get_static_array_element>("get-static-array-element");
    define<set_static_array_element>("set-static-array-element");
}

}  // namespace vorn
