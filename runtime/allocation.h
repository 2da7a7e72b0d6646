// Making and copying instances and arrays. A null area means the current one.
#pragma once

#include "runtime/type.h"

namespace vorn {

// A copy of the class's master. Calling `init` is up to the caller.
Word default_make_instance(Area* area, Type* type);
Word make_static_array(Area* area, Type* type);
Any alloc_in_area(Area* area, Type* type, Rest arguments);

Any copy_instance(Area* area, Type* type, Object* source);
Any copy_procedure(Area* area, Type* type, Word source);
Any copy_array(Area* area, Type* type, Word source, int length);
Any copy_static_array(Area* area, Type* type, Word source);

// Zero-filled, in the system area, and without a header until it is given its method tables.
Word make_class_master(int bits);

// Environment types: nameless classes without methods, which describe what a closure has captured.
void fill_env_type(Type* type, int bits);
Object* make_static_procedure_env(Type* type);

// An instance that has not been initialized.
template <class T>
T* allocate(Area* area = nullptr) {
    return from_word<T*>(default_make_instance(area, type_of<T*>()));
}

template <class T>
concept HasInitializer = requires {
    []<class Member>(Member T::*) {}(&T::init);
};

// The language's `new`.
template <class T, class... A>
T* make_in(Area* area, const A&... given) {
    T* instance = allocate<T>(area);
    if constexpr (HasInitializer<T>)
        instance->init(given...);
    else
        static_assert(sizeof...(A) == 0, "the class has no initializer of its own, and none is inherited");
    return instance;
}

template <class T, class... A>
T* make(const A&... given) {
    return make_in<T>(nullptr, given...);
}

}  // namespace vorn
