// The dynamically typed value, and the casts between it and everything else.
//
// An instance is held by its own class and by the reference that was boxed, which may lead to one part of it:
// an object can hold a base twice, and a reference to one copy keeps that copy through every pair. A cast of
// the pair to a base finds the copy that the part holds, or, for the whole object, the first copy. Identity,
// printing and hashing look at the whole object. An array or a procedure is held by the static type it had.
// The void pair {null, 0} is both "no value" and every null reference.
#pragma once

#include "runtime/object.h"
#include "runtime/type_of.h"

namespace vorn {

template <class T>
constexpr bool is_instance_reference = false;
template <class T>
constexpr bool is_instance_reference<T*> = Describe<T*>::spec.kind == TypeSpec::named_class;

struct Any;

// Whether two pairs of one class hold two parts of the same instance.
bool holds_one_object(Any a, Any b);

struct Any {
    Type* type = nullptr;
    Word value = 0;

    constexpr Any() = default;
    constexpr Any(std::nullptr_t) {}
    constexpr Any(Type* type, Word value) : type(type), value(value) {}

    template <class T>
    requires std::is_arithmetic_v<T> Any(T number) : type(type_of<T>()), value(to_word(number)) {}

    // The language's `true` and `false` are ints, and so are its named constants.
    Any(bool truth) : Any(static_cast<int>(truth)) {}
    template <class T>
    requires std::is_enum_v<T> Any(T constant) : Any(static_cast<int>(constant)) {}

    template <class T>
    requires std::is_class_v<T> Any(T* reference) {
        if (!reference) return;
        if constexpr (is_instance_reference<T*>)
            *this = {class_of(reference), to_word(reference)};
        else
            *this = {type_of<T*>(), to_word(reference)};
    }

    // A further base, a global, a procedure: whatever stands for a value that it hands out with get().
    template <class Handle>
    requires requires(const Handle& handle) { handle.get(); }
    Any(const Handle& handle) : Any(handle.get()) {}

    // A new text in the current area. Handy for messages; elsewhere "..."_text saves the allocation.
    Any(const char* characters);

    bool is_void() const { return !type; }
    bool is_true() const { return value != 0; }
    // The same value: for an instance, the same object, through whichever parts.
    friend bool operator==(Any a, Any b) {
        return a.type == b.type && (a.value == b.value || holds_one_object(a, b));
    }

    template <class T>
    bool is() const;  // is<int>(), is<Text*>(), is<Graphic*>(): that type or a subclass
    template <class T>
    T as() const;  // the language's cast: converts numbers, tries `cast-to`, raises
    template <class T>
    T try_as() const {  // null or zero unless is<T>()
        return is<T>() ? as<T>() : T{};
    }
};

Any cast_to_any(Word value, Type* type);
Word cast_from_any(Any value, Type* target);
int any_is_a(Type* wanted, Type* type);
int array_length_any(Any array);

// The byte offset of a base's part within a class, or -1.
int subclass_of(Type* subclass, Type* base);

// Any view of an instance as another class of the same object, by the copy that the given part leads to.
// Null stays null.
Object* find_part(const void* instance, Type* target);  // null if it has no such part
Object* checked_downcast(const void* instance, Type* source, Type* target);

[[noreturn]] void cast_error(Any value, Type* target);

// A type in a message, as a program writes it: its name, or the form of a type that has none.
Any written_type(Type* type);

Word int_to_float(int value);
int float_to_int(Word bits);

// What a field of the type keeps of a word, as a word again: the low bit of a `bit`, the low byte of a
// `char`, the low bits of an `int8` or `int16` with their sign. A wider type keeps it all.
Word narrowed(Word value, Type* type);

template <class T>
bool Any::is() const {
    if constexpr (is_instance_reference<T>)
        return type == type_of<T>() || any_is_a(type_of<T>(), type);
    else
        return type == type_of<T>();
}

template <class T>
T Any::as() const {
    if constexpr (std::is_same_v<T, Any>)
        return *this;
    else if constexpr (is_instance_reference<T>)
        return from_word<T>(type == type_of<T>() ? to_word(whole_object(from_word<Object*>(value)))
                                                 : cast_from_any(*this, type_of<T>()));
    else
        return from_word<T>(type == type_of<T>() ? value : cast_from_any(*this, type_of<T>()));
}

// Up, down or across the class hierarchy: cast<View>(graphic) raises where try_cast answers null.
template <class T>
T* cast(const Object* instance) {
    return reinterpret_cast<T*>(checked_downcast(instance, type_of<Object*>(), type_of<T*>()));
}

template <class T>
T* try_cast(const Object* instance) {
    return reinterpret_cast<T*>(find_part(instance, type_of<T*>()));
}

template <class T>
bool is_a(const Object* instance) {
    return try_cast<T>(instance) != nullptr;
}

}  // namespace vorn
