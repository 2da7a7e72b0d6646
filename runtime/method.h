// Methods as members of a C++ struct.
//
// METHOD declares an empty member. It lies at offset 0, so its own address is the receiver, and calling it
// goes through the receiver's method table, reaching overrides written in any language:
//
//     graphic->draw(gc);                // dispatches
//     self->draw.of<Frame>(gc);         // the body that Frame has, its own or inherited
//     self->Frame::init(child, rest);   // initializers are never dispatched
//
// Only the class that introduces a method declares it. Its slot is assigned when the class is registered.
#pragma once

#include "runtime/closure.h"

#define METHOD(name, ...) \
    struct name##_tag;    \
    [[no_unique_address]] ::vorn::Method<name##_tag, __VA_ARGS__> name

#define INIT(...)    \
    struct init_tag; \
    [[no_unique_address]] ::vorn::Initializer<init_tag, void(__VA_ARGS__)> init

namespace vorn {

struct MethodSlot {
    int index = 0;
    Type* binder = nullptr;

    // The entry that a direct instance of the class would use in place of the receiver.
    Closure* entry_in(Type* of_class, const void* receiver) const;
    Closure* initializer() const;
};

template <class Signature>
struct BoundMethod;

template <class R, class... P>
struct BoundMethod<R(P...)> : Callable<BoundMethod<R(P...)>, R(P...)> {
    const Closure* entry;
    const void* receiver;

    R enter(P... given) const { return call_closure<R, const void*, P...>(entry, receiver, given...); }
};

template <class Tag, class Signature>
struct Method;

template <class Tag, class R, class... P>
struct Method<Tag, R(P...)> : Callable<Method<Tag, R(P...)>, R(P...)> {
    template <class Receiver>
    using WithReceiver = R(Receiver*, P...);
    static inline MethodSlot slot;

    R enter(P... given) const {
        return call_closure<R, const void*, P...>(method_table(this)->entry(slot.index), this, given...);
    }

    // The code of the body that a call would run, so that a caller can tell a body it knows without a call.
    Word body_code() const { return method_table(this)->entry(slot.index)->code; }

    template <class Class, class... A>
    R of(const A&... given) const {
        return BoundMethod<R(P...)>{{}, slot.entry_in(type_of<Class*>(), this), this}(given...);
    }
};

template <class Tag, class Signature>
struct Initializer;

template <class Tag, class... P>
struct Initializer<Tag, void(P...)> : Callable<Initializer<Tag, void(P...)>, void(P...)> {
    template <class Receiver>
    using WithReceiver = void(Receiver*, P...);
    static inline MethodSlot slot;

    void enter(P... given) const {
        call_closure<void, const void*, P...>(slot.initializer(), this, given...);
    }
};

// An object that is known only by its identity.
struct Token : Object {
    Symbol* name;

    INIT(Symbol* name);
};

}  // namespace vorn
