// Closures, and the calling convention that C++, the interpreter and generated code share.
//
// Arguments are words on the stack, the closure's environment last; the caller removes them. A one-word
// result comes back in EAX. An `any`, or several results, are stored as consecutive words behind a hidden
// pointer that goes first and comes back in EAX.
//
// That is nearly the C convention. The differences (floats, narrow results, who pops the hidden pointer, and
// a stack that generated code aligns to four bytes only) are absorbed by one Entry per registered function.
#pragma once

#include <new>

#include "runtime/arguments.h"

// For every function that generated code calls by its address.
#define CALLED_BY_GENERATED_CODE [[gnu::force_align_arg_pointer]]

namespace vorn {

struct Closure : Object {
    Word code;
    Object* env;
};

Closure* make_closure(Word code, Object* env, Area* area = nullptr);
Closure* static_closure(Word code);  // permanent, with no environment

template <class R>
constexpr bool has_hidden_result = std::is_class_v<R>;

template <class R, class... P>
R call_closure(const Closure* closure, P... given) {
    if constexpr (has_hidden_result<R>) {
        R result;
        from_word<Word (*)(R*, Wire<P>..., Object*)>(closure->code)(&result, to_wire(given)..., closure->env);
        return result;
    } else {
        [[maybe_unused]] const Word result =
            from_word<Word (*)(Wire<P>..., Object*)>(closure->code)(to_wire(given)..., closure->env);
        if constexpr (!std::is_void_v<R>) return from_word<R>(result);
    }
}

// A closure of known type: Proc<void(Any)>* action; (*action)(value);
template <class R, class... P>
struct Proc<R(P...)> : Closure, Callable<Proc<R(P...)>, R(P...)> {
    R enter(P... given) const { return call_closure<R, P...>(this, given...); }
};

// The code of a closure whose work is done by Body::run(environment, arguments...).
template <class Body, class Signature>
struct Entry;

template <class Body, class R, class... P>
requires(!has_hidden_result<R>) struct Entry<Body, R(P...)> {
    CALLED_BY_GENERATED_CODE static Word enter(Wire<P>... given, Object* env) {
        if constexpr (std::is_void_v<R>) {
            Body::run(env, from_wire<P>(given)...);
            return 0;
        } else {
            return to_word<R>(Body::run(env, from_wire<P>(given)...));
        }
    }
};

template <class Body, class R, class... P>
requires has_hidden_result<R>
struct Entry<Body, R(P...)> {
    CALLED_BY_GENERATED_CODE static R* enter(R* result, Wire<P>... given, Object* env) {
        *result = Body::run(env, from_wire<P>(given)...);
        return result;
    }
};

template <auto function, class = decltype(function)>
struct FunctionBody;

template <auto function, class R, class... P, bool never_throws>
struct FunctionBody<function, R (*)(P...) noexcept(never_throws)> {
    using Signature = R(P...);
    [[gnu::always_inline]] static R run(Object*, P... given) { return function(given...); }
    static Word code() { return to_word(&Entry<FunctionBody, Signature>::enter); }
};

// The one closure of a plain function: closure<compare_names>().
template <auto function>
auto* closure() {
    using Body = FunctionBody<function>;
    static Closure* only = nullptr;
    if (!only) only = static_closure(Body::code());
    return static_cast<Proc<typename Body::Signature>*>(only);
}

// An environment object with room for that many bytes, all of which the collector scans.
Object* make_capture_environment(int bytes);

template <class Lambda, class = decltype(&Lambda::operator())>
struct LambdaBody;

template <class Lambda, class R, class... P>
struct LambdaBody<Lambda, R (Lambda::*)(P...)> {
    using Signature = R(P...);
    static R run(Object* env, P... given) { return (*reinterpret_cast<Lambda*>(env))(given...); }
};

template <class Lambda, class R, class... P>
struct LambdaBody<Lambda, R (Lambda::*)(P...) const> : LambdaBody<Lambda, R (Lambda::*)(P...)> {};

// A new closure whose captures live in the current area: closure([=](Any) { view->destroy(); }).
// Capture by reference only where the closure cannot outlive the call that made it.
template <class Lambda>
auto* closure(Lambda lambda) {
    static_assert(std::is_trivially_copyable_v<Lambda>, "nothing would destroy the captures");
    using Body = LambdaBody<Lambda>;
    using Signature = typename Body::Signature;
    Object* env = make_capture_environment(sizeof lambda);
    new (env) Lambda(lambda);
    return static_cast<Proc<Signature>*>(make_closure(to_word(&Entry<Body, Signature>::enter), env));
}

// A registered procedure that C++ calls through its closure, so that tracing sees the call, and with keywords
// and rest arguments written as in the language. Its work is done by the function NAME_body.
#define PROCEDURE(name, ...)                       \
    std::type_identity_t<__VA_ARGS__> name##_body; \
    inline ::vorn::Procedure<name##_body, __VA_ARGS__> name

template <auto body, class Signature>
struct Procedure;

template <auto body, class R, class... P>
struct Procedure<body, R(P...)> : Callable<Procedure<body, R(P...)>, R(P...)> {
    Closure* closure = nullptr;

    R enter(P... given) const { return call_closure<R, P...>(closure, given...); }
    Proc<R(P...)>* get() const { return static_cast<Proc<R(P...)>*>(closure); }
    operator Proc<R(P...)>*() const { return get(); }
};

// Calls with argument words that are known only at run time.
constexpr int max_argument_words = 127;

Word apply_words(const Closure* closure, const Word* words, int count);
void apply_words_with_result(const Closure* closure, const Word* words, int count, void* result);

Word primitive_apply(Closure* closure, Array<Word>* words, int count);
Any primitive_apply_any(Closure* closure, Array<Word>* words, int count);

}  // namespace vorn
