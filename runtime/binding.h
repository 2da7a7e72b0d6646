// Bindings name the fields and methods of a class, and the globals of an environment.
#pragma once

#include "runtime/method.h"

namespace vorn {

enum Access : int { BA_PUBLIC = 1, BA_PRIVATE = 2, BA_PROTECTED = 4, BA_PACKAGE = 8, BA_SYNCHRONIZED = 16 };

struct Binding : Object {
    Symbol* name;
    Binding* next;
    Type* type;
    Any initial_value;  // a method's closure, a field's default, a global's value
    int offset;         // a field's bit offset or a method's slot
    Type* binder;       // the class that declared the field or introduced the slot
    int access;
    bool constant : 1;
    bool method : 1;
    bool incomplete : 1;
    bool reached_through : 1;  // a field that is reached through procedures (kernel/access.h); programs do
                               // not see it
    int : 0;

    INIT(Symbol* name, Type* type, Any initial_value);

    // A global lives here and nowhere else. Unless its type is `any`, the value word holds it exactly as a
    // variable of that type would, so generated code and C++ load and store that word alone and the type word
    // may be stale. Whoever wants the global as an `any` uses these two.
    Any value() const;
    void set_value(Any value);

    Closure* closure() const { return from_word<Closure*>(initial_value.value); }
};

Binding* set_initial_value_type(Binding* binding);

// A member by name: the class's own, one of a base (depth first), or either. `init` is never inherited.
Binding* get_binding_1(Type* type, Symbol* name);
Binding* get_binding_from_supers(Type* type, Symbol* name);
Binding* get_binding(Type* type, Symbol* name);

// C++'s handle on a global that programs can see and set.
template <class T>
class Global {
public:
    Binding* binding = nullptr;

    constexpr Global() = default;
    Global(const Global&) = delete;

    T get() const {
        if constexpr (std::is_same_v<T, Any>)
            return binding->initial_value;
        else
            return from_word<T>(binding->initial_value.value);
    }
    operator T() const { return get(); }
    T operator->() const { return get(); }

    void operator=(T value) const {
        if constexpr (std::is_same_v<T, Any>)
            binding->initial_value = value;
        else
            binding->initial_value = {binding->type, to_word(value)};
    }
};

// A range over a chain that is linked through `next`: for (Binding* member : chain(type->bindings)).
// The link is read after the loop's body, so the body must leave it alone.
template <class T>
struct Chain {
    T* link;

    Chain begin() const { return *this; }
    Chain end() const { return {nullptr}; }
    T* operator*() const { return link; }
    void operator++() { link = link->next; }
    bool operator==(const Chain&) const = default;
};

template <class T>
Chain<T> chain(T* first) {
    return {first};
}

}  // namespace vorn
