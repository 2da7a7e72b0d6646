// Objects and their headers.
//
// A reference points at an object's first field, and the word before it is the header: the method table
// for an instance of a class, the type plus one for an array. A C++ pointer is such a reference.
//
// A class with several bases shares its header with the first. Every further base lies after the class's own
// fields with a header of its own, whose table says how far into the whole object it lies. So one object can
// be seen through several addresses; compare those with same_object().
#pragma once

#include "runtime/word.h"

namespace vorn {

struct Closure;
struct Type;

struct Object {};

// An array of words: a prefix, then a {code, environment} pair per method. A method's slot is the index
// of its code word, counting from the length.
struct MethodTable {
    int length;
    Type* type;  // of the whole object
    int offset;  // of this part within the whole object, in bytes

    static constexpr int prefix_size = 3;
    static constexpr int init_slot = prefix_size;
    static constexpr int words_per_slot = 2;

    Closure* entry(int slot) { return reinterpret_cast<Closure*>(&length + slot); }
};

inline Word& header_of(const void* object) { return const_cast<Word*>(static_cast<const Word*>(object))[-1]; }
inline bool is_array_header(Word header) { return header & 1; }
inline Word array_header(const Type* type) { return to_word(type) + 1; }
inline Type* array_type_in(Word header) { return from_word<Type*>(header - 1); }

inline MethodTable* method_table(const void* instance) {
    return from_word<MethodTable*>(header_of(instance));
}
inline Type* class_of(const void* instance) { return method_table(instance)->type; }

template <class T = Object>
T* displaced(const void* address, int bytes) {
    return from_word<T*>(to_word(address) + bytes);
}

inline Object* whole_object(const void* instance) {
    return instance ? displaced(instance, -method_table(instance)->offset) : nullptr;
}

inline bool same_object(const void* a, const void* b) { return whole_object(a) == whole_object(b); }

// A further base, declared as a member after the class's own fields. It converts to a reference to that base.
template <class B, bool has_fields = !std::is_empty_v<B>>
struct Base;

template <class B>
struct Base<B, false> {
    Word header;

    Base(const Base&) = delete;
    B* get() const { return displaced<B>(this, word_bytes); }
    B* operator->() const { return get(); }
    operator B*() const { return get(); }
};

template <class B>
struct Base<B, true> : Base<B, false> {
    Word fields[(sizeof(B) + word_bytes - 1) / word_bytes];
};

}  // namespace vorn
