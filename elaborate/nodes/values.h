// The run time's casts and loads, with their common cases in line. Each answers exactly what the routine that
// it falls back on would.
#pragma once

#include "kernel/any_ops.h"
#include "runtime/slot_value.h"
#include "runtime/type.h"

// A call costs the interpreter more than most of what it does between calls. Under the sanitizers the
// functions that result would be very slow to compile.
#ifdef VORN_DEBUG
#define IN_LINE inline
#else
#define IN_LINE [[gnu::always_inline]] inline
#endif

namespace vorn {

IN_LINE bool has_metatype(Type* type, Type* metatype) { return class_of(type) == metatype; }

// cast_to_any, for a type that is neither void nor `any`. An instance keeps the part that it was given.
IN_LINE Any box(Word value, Type* type) {
    if (has_metatype(type, type_of<NumericType*>())) return {type, value};
    if (!value) return {};
    if (!has_metatype(type, type_of<Type*>())) return {type, value};
    return {method_table(from_word<Object*>(value))->type, value};
}

IN_LINE BaseClassEntry* base_entry(Type* type, Type* base) {
    BaseClassEntry* entry = type ? type->all_base_classes : nullptr;
    while (entry && entry->base_class != base) entry = entry->next;
    return entry;
}

// cast_from_any. Only an instance of a class with several parts can be held by a reference into it; the whole
// object leads to the first copy of each base, which its class's entries give.
IN_LINE Word unbox(Any value, Type* type) {
    if (value.is_void()) return value.value;
    if (!value.type->several_parts ||
        (value.value && !method_table(from_word<Object*>(value.value))->offset)) {
        if (value.type == type) return value.value;
        if (const BaseClassEntry* entry = base_entry(value.type, type))
            return value.value + entry->offset / 8;
    }
    return cast_from_any(value, type);
}

// any_cast. An instance is kept by the part of the type.
IN_LINE Any converted(Any value, Type* type) {
    if (is_any(type) || (value.type == type && !type->several_parts)) return value;
    if (value.type && value.type->several_parts && value.value && base_entry(value.type, type))
        return {value.type, unbox(value, type)};
    if (value.type != type && base_entry(value.type, type)) return value;
    if (value.is_void() && !value.value && type) return box(0, type);
    return any_cast(value, type);
}

// What a variable or a cast of the type makes of a value: converted, and narrowed as a field of the type
// would narrow it, even when the value is of that type already, as the sum of a `char` and a number is.
IN_LINE Any kept_as(Any value, Type* type) {
    value = converted(value, type);
    // The size first, in line: most values are of a type a word wide, and are kept so at every call's end.
    if (type->immediate_size < word_bits && is_narrow(type)) value.value = narrowed(value.value, type);
    return value;
}

// Lays a value out as an argument or result of that type, and answers the next free word.
IN_LINE Word* put_words(Word* words, Any value, Type* type) {
    if (is_any(type)) *words++ = to_word(value.type);
    *words = is_any(type) ? value.value : unbox(value, type);
    return words + 1;
}

// The reverse. Generated code may hold an instance in a pair by a static type.
IN_LINE Any take_words(const Word*& words, Type* type) {
    if (is_any(type)) type = from_word<Type*>(*words++);
    const Word value = *words++;
    return type ? box(value, type) : Any(nullptr, value);
}

IN_LINE bool is_stored_as_word(Type* type) {
    return type && type->immediate_size == word_bits && !has_metatype(type, type_of<StaticArrayType*>());
}

template <class T>
IN_LINE T& memory_at(Word base, int bit_offset) {
    return *from_word<T*>(base + (bit_offset >> 3));
}

// get_slot_value
IN_LINE Any load(Type* type, Word base, int bit_offset) {
    if (is_stored_as_word(type)) return box(memory_at<Word>(base, bit_offset), type);
    if (is_any(type)) return memory_at<Any>(base, bit_offset);
    if (type == type_of<char>()) return memory_at<char>(base, bit_offset);
    return get_slot_value(type, bit_offset, base);
}

// set_slot_value
IN_LINE Any store(Type* type, Word base, int bit_offset, Any value) {
    if (is_any(type)) return memory_at<Any>(base, bit_offset) = value;
    if (!is_stored_as_word(type)) return set_slot_value(type, bit_offset, base, value);
    return box(memory_at<Word>(base, bit_offset) = unbox(value, type), type);
}

// The element type if the value is a dynamic array that has such an element; otherwise null.
IN_LINE Type* element_type_at(Any array, int index) {
    if (!array.type || !has_metatype(array.type, type_of<ArrayType*>())) return nullptr;
    if (to_word(index) >= memory_at<Word>(array.value, 0)) return nullptr;
    return static_cast<ArrayType*>(array.type)->etype;
}

IN_LINE int element_offset(Type* element_type, int index) {
    return word_bits + index * element_type->immediate_size;
}

}  // namespace vorn
