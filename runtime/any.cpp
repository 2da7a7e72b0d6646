#include "runtime/any.h"

#include <emmintrin.h>

#include "runtime/class_layout.h"
#include "runtime/hooks.h"
#include "runtime/runtime.h"

namespace vorn {

Any::Any(const char* characters) : Any(make_text(characters)) {}

Word int_to_float(int value) { return to_word(static_cast<float>(value)); }

// The instruction, because C++ leaves a value out of range undefined.
int float_to_int(Word bits) { return _mm_cvttss_si32(_mm_set_ss(from_word<float>(bits))); }

int subclass_of(Type* subclass, Type* base) {
    if (!type_as<Type>(subclass)) return -1;
    for (BaseClassEntry* entry : chain(subclass->all_base_classes))
        if (entry->base_class == base) return entry->offset / 8;
    return -1;
}

int any_is_a(Type* wanted, Type* type) { return type == wanted || subclass_of(type, wanted) >= 0; }

Object* find_part(const void* instance, Type* target) {
    if (!instance || is_array_header(header_of(instance))) return nullptr;
    const MethodTable* table = method_table(instance);
    const int offset = offset_of_copy(table->type, target, table->offset);
    return offset < 0 ? nullptr : displaced(instance, offset - table->offset);
}

bool holds_one_object(Any a, Any b) {
    return a.value && b.value && is_class(a.type) && a.type == b.type &&
           same_object(from_word<Object*>(a.value), from_word<Object*>(b.value));
}

Object* checked_downcast(const void* instance, Type* source, Type* target) {
    Object* part = find_part(instance, target);
    if (instance && !part) cast_error(cast_to_any(to_word(instance), source), target);
    return part;
}

Any written_type(Type* type) {
    if (!type) return "void";
    return type->name ? Any(type->name) : Any(type);
}

// The compiler refuses a cast between two types with the same words, where it has no value to show. A
// procedure prints as its address, and its type says better what it is.
void cast_error(Any value, Type* target) {
    Text* shown = type_as<ProcType>(value.type) || value.is_void() ? nullptr : hooks.value_in_message(value);
    if (!shown) fail("Bad cast from ", written_type(value.type), " to ", written_type(target));
    fail("Bad cast from ", written_type(value.type), " to ", written_type(target), ": ", shown);
}

Any cast_to_any(Word value, Type* type) {
    if (!value) return {is_numeric(type) ? type : nullptr, 0};
    if (!is_class(type)) return {type, value};

    // A closure's environment is declared `object`, but need not be an instance.
    auto* object = from_word<Object*>(value);
    if (is_array_header(header_of(object))) return {array_type_in(header_of(object)), value};
    return object;
}

Word narrowed(Word value, Type* type) {
    if (type == type_of<bool>()) return value & 1;
    if (type == type_of<char>()) return static_cast<std::uint8_t>(value);
    if (type == type_of<std::int8_t>()) return to_word(static_cast<std::int8_t>(value));
    if (type == type_of<std::int16_t>()) return to_word(static_cast<std::int16_t>(value));
    return value;
}

static Word convert_number(Any number, Type* target) {
    if (number.is<float>()) return float_to_int(number.value);
    return target == type_of<float>() ? int_to_float(static_cast<int>(number.value)) : number.value;
}

// An instance goes to the copy of the base that its part leads to; the whole object to the first copy. A pair
// by the object's own class may hold any part, one by another class (as generated code and C++ make them)
// holds the part of that class.
Word cast_from_any(Any value, Type* target) {
    Type* source = value.type;
    if (!source || source == type_of<Word>() || target == type_of<Word>()) return value.value;
    // Most classes have no base further in, so that every reference to an instance leads to the whole of it.
    if (!source->several_parts) {
        if (source == target) return value.value;
        if (const int offset = subclass_of(source, target); offset >= 0)
            return value.value ? value.value + offset : 0;
    }
    auto* instance = from_word<Object*>(value.value);
    const bool is_instance = instance && is_class(source) && !is_array_header(header_of(instance));
    if (source == target)
        return is_instance && class_of(instance) == source ? to_word(whole_object(instance)) : value.value;
    if (is_numeric(source) && is_numeric(target)) return convert_number(value, target);
    // The whole object leads to the first copy of a base, as the class's own entries say.
    const int offset = subclass_of(source, target);
    if (offset >= 0 && (!is_instance || !method_table(instance)->offset))
        return value.value ? value.value + offset : 0;
    if (is_instance && (offset >= 0 || subclass_of(target, source) >= 0))
        return to_word(checked_downcast(instance, source, target));
    if (is_class(target) && hooks.user_cast) return hooks.user_cast(source, value.value, target);
    cast_error(value, target);
}

int array_length_any(Any array) {
    if (type_as<ArrayType>(array.type)) return from_word<Array<Word>*>(array.value)->length;
    if (auto* type = type_as<StaticArrayType>(array.type)) return type->length;
    const Any name = !array.type ? Any("void") : array.type->name ? Any(array.type->name) : Any(array.type);
    error("length takes an array, not a value of type ", name);
}

void declare_casts() {
    define<cast_to_any>("cast-to-any");
    define<cast_from_any>("cast-from-any");
    define<subclass_of>("subclass-of");
}

}  // namespace vorn
