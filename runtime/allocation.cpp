#include "runtime/allocation.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "runtime/class_layout.h"
#include "runtime/hooks.h"
#include "runtime/runtime.h"

namespace vorn {

static int bytes_for(int bits) { return static_cast<int>((static_cast<Word>(bits) + 7) / 8); }

static Word copy_object(Area* area, Word header, const void* source, int bits) {
    auto* copy = static_cast<Word*>(alloc_object(area, header, bytes_for(bits)));

    // Most objects are a few words long, and for those a loop beats the call to memcpy.
    const auto* words = static_cast<const Word*>(source);
    for (int i = align_to_word(bits) / word_bits; i-- > 0;) copy[i] = words[i];
    return to_word(copy);
}

Word default_make_instance(Area* area, Type* type) {
    if (type->inst_size == Type::no_instances || !type->master)
        error("Tried to create an instance of ", type);
    const Word instance = copy_object(area, header_of(type->prototype()), type->prototype(), type->inst_size);
    if (type->field_defaults) hooks.compute_field_defaults(area, type, from_word<Object*>(instance));
    return instance;
}

// Lengths come from outside (the size of an image, say), so the product must not wrap.
static int element_bytes(Type* array_type, int length) {
    const std::int64_t bits =
        std::int64_t{static_cast<ArrayType*>(array_type)->etype->immediate_size} * length;
    const std::int64_t bytes = (bits + 7) >> 3;
    if (length < 0) error("An array can't have a negative length, such as ", length);
    if (bytes <= max_object_bytes) return static_cast<int>(bytes);
    using Limits = std::numeric_limits<int>;
    error("Can't allocate object of size ",
          static_cast<int>(std::clamp<std::int64_t>(bytes + 2 * word_bytes, Limits::min(), Limits::max())));
}

Word make_array(Area* area, Type* type, int length) {
    auto* array = static_cast<Array<Word>*>(
        alloc_object(area, array_header(type), word_bytes + element_bytes(type, length)));
    array->length = length;
    return to_word(array);
}

Word make_static_array(Area* area, Type* type) {
    return to_word(alloc_object(area, array_header(type), bytes_for(type->immediate_size)));
}

Text* make_text(std::string_view characters, Area* area) {
    Text* text = new_array<char>(static_cast<int>(characters.size()), area);
    characters.copy(text->data(), characters.size());
    return text;
}

Any alloc_in_area(Area* area, Type* type, Rest arguments) {
    if (!type) error("alloc called on void type");
    if (type_as<Type>(type)) {
        if (arguments.length() > 0) error("alloc takes no arguments for class types ", type);
        return {type, default_make_instance(area, type)};
    }
    if (type_as<ArrayType>(type)) {
        if (arguments.length() != 1) error("bad arguments to alloc array ");
        return {type, make_array(area, type, arguments[0].as<int>())};
    }
    if (type_as<StaticArrayType>(type)) {
        if (arguments.length() > 0) error("alloc takes no arguments for static array types ", type);
        return {type, make_static_array(area, type)};
    }
    error("alloc called on invalid type ", type);
}

static Any alloc(Type* type, Rest arguments) { return alloc_in_area(nullptr, type, arguments); }

Any copy_instance(Area* area, Type* type, Object* source) {
    const Word copy = copy_object(area, header_of(source), source, type->inst_size);
    hooks.copied_instance(source, from_word<Object*>(copy));
    return {type, copy};
}

// The source may be an entry of a method table, which has no header to copy.
Any copy_procedure(Area* area, Type* type, Word source) {
    const auto* closure = from_word<Closure*>(source);
    return {type, to_word(make_closure(closure->code, closure->env, area))};
}

Any copy_array(Area* area, Type* type, Word source, int length) {
    const auto* original = from_word<Array<char>*>(source);
    const Word copy = make_array(area, type, length);
    std::memcpy(from_word<Array<char>*>(copy)->data(), original->data(),
                element_bytes(type, std::min(length, original->length)));
    return {type, copy};
}

Any copy_static_array(Area* area, Type* type, Word source) {
    const Word copy = make_static_array(area, type);
    std::memcpy(from_word<void*>(copy), from_word<void*>(source), bytes_for(type->immediate_size));
    return {type, copy};
}

Word make_class_master(int bits) {
    return to_word(alloc_object(this_thread.system_area, 0, bytes_for(bits)));
}

static Word environment_header(Type* type) {
    Area* area = this_thread.system_area;
    type->base_classes = array_of({type_of<Object*>()}, area);
    type->all_base_classes = make_in<BaseClassEntry>(area, type_of<Object*>(), 0, type->all_base_classes);
    return to_word(make_method_table(area, type, 0, MethodTable::prefix_size - 1));
}

void fill_env_type(Type* type, int bits) {
    type->name = nullptr;
    type->immediate_size = word_bits;
    type->inst_size = bits;
    type->master = to_word(alloc_object(this_thread.system_area, environment_header(type), bytes_for(bits)));
}

Object* make_static_procedure_env(Type* type) {
    for (Binding* slot : chain(type->bindings))
        type->inst_size = std::max(type->inst_size, slot->offset + words_of(slot->type) * word_bits);

    void* env = alloc_object(this_thread.system_area, environment_header(type), bytes_for(type->inst_size));
    for (Binding* slot : chain(type->bindings)) {
        if (is_any(slot->type))
            *displaced<Any>(env, slot->offset / 8) = slot->initial_value;
        else
            *displaced<Word>(env, slot->offset / 8) = slot->initial_value.value;
    }
    return static_cast<Object*>(env);
}

// Programs can pass any type; C++ and generated code pass the right kind.
template <class Metatype>
static Type* required(Type* type) {
    if (!type_as<Metatype>(type)) error("alloc called on invalid type ", type);
    return type;
}

static Word make_array_checked(Area* area, Type* type, int length) {
    return make_array(area, required<ArrayType>(type), length);
}

static Word make_static_array_checked(Area* area, Type* type) {
    return make_static_array(area, required<StaticArrayType>(type));
}

static void ignore() {}

void declare_allocation() {
    define<alloc>("alloc");
    define<alloc_in_area>("alloc-in-area");
    define<default_make_instance>("default-make-instance");
    define<make_array_checked>("make-array");
    define<make_static_array_checked>("make-static-array");
    define<ignore>("debug-alloc-on");
    define<ignore>("debug-alloc-off");
}

}  // namespace vorn
