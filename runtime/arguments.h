// Keyword parameters, rest parameters and several results.
//
// A signature lists its positional parameters, then its Keys, then at most one Rest: the order of their words
// on the stack. A call from C++ reads like one in the language, and is sorted out at compile time:
//
//     graphic->set_position("y"_key = 10);            // the other keywords are not supplied
//     make<VBox>(title, body, "margin"_key = 4);      // what the callee does not declare goes to its rest
//     self->Frame::init(child, "width"_key = width, rest);
//
// In the last line `width` may itself be a Key, which is passed on only if it was supplied, and `rest` is a
// Rest, which is spliced in. Keys can also be passed on by position.
#pragma once

#include <utility>

#include "runtime/array.h"

namespace vorn {

// How a value lies among a call's argument words.
template <class T>
using Wire = std::conditional_t<std::is_class_v<T>, T, Word>;

template <class T>
Wire<T> to_wire(T value) {
    if constexpr (std::is_class_v<T>)
        return value;
    else
        return to_word(value);
}

template <class T>
T from_wire(Wire<T> wire) {
    if constexpr (std::is_class_v<T>)
        return wire;
    else
        return from_word<T>(wire);
}

// The name belongs in the declaration; a body may leave it out.
template <class T, Name name>
struct Key {
    using Value = T;
    static constexpr std::string_view keyword = name.view();

    Wire<T> wire{};  // undefined unless supplied
    Word supplied = false;

    Key() = default;
    explicit Key(T given) : wire(to_wire(given)), supplied(true) {}
    template <Name other_name>
    Key(Key<T, other_name> other) : wire(other.wire), supplied(other.supplied) {}

    T value_or(T fallback) const { return supplied ? from_wire<T>(wire) : fallback; }
    T value() const { return value_or(T{}); }
};

// The vector lies in the caller's frame: copy it to keep it. A keyword that the callee does not declare takes
// three elements: the keyword marker, the name and the value.
struct Rest {
    Vector* vector;

    explicit Rest(Vector* vector) : vector(vector) {}
    int length() const { return vector->length; }
    Any& operator[](int index) const { return vector->at(index); }
    Any* begin() const { return vector->begin(); }
    Any* end() const { return vector->end(); }
};

// clang-format off
template <class A, class B> struct Values<A, B> { A first; B second; };
template <class A, class B, class C> struct Values<A, B, C> { A first; B second; C third; };
template <class A, class B, class C, class D> struct Values<A, B, C, D> { A first; B second; C third; D fourth; };
// clang-format on

extern Any keyword_marker;  // the Token that announces a keyword in a vector of arguments

template <Name name, class T>
struct KeywordArgument {
    static constexpr std::string_view keyword = name.view();
    static Symbol* symbol() { return operator""_sym<name>(); }
    T value;
};

template <Name name>
struct Keyword {
    template <class T>
    auto operator=(const T& value) const {
        if constexpr (requires { value.get(); })
            return KeywordArgument<name, decltype(value.get())>{value.get()};
        else
            return KeywordArgument<name, std::decay_t<const T>>{value};
    }
};

template <Name name>
constexpr Keyword<name> operator""_key() {
    return {};
}

namespace arguments {

template <class T>
constexpr bool is_key = false;
template <class T, Name name>
constexpr bool is_key<Key<T, name>> = true;

template <class T>
constexpr bool is_named = false;
template <Name name, class T>
constexpr bool is_named<KeywordArgument<name, T>> = true;

template <class T>
constexpr bool is_rest = std::is_same_v<T, Rest>;

template <class Argument, class Parameter>
constexpr bool is_for() {
    if constexpr (is_named<Argument> && is_key<Parameter>) return Argument::keyword == Parameter::keyword;
    return false;
}

template <std::size_t n, class First, class... Others>
const auto& nth(const First& first, const Others&... others) {
    if constexpr (n == 0)
        return first;
    else
        return nth<n - 1>(others...);
}

// Appends to a vector that is known to have room.
inline void append(Vector* to, Any value) { to->data()[to->length++] = value; }

inline void append(Vector* to, Rest rest) {
    for (Any value : rest) append(to, value);
}

template <Name name, class T>
void append(Vector* to, const KeywordArgument<name, T>& argument) {
    Any value;
    if constexpr (is_key<T>) {
        if (!argument.value.supplied) return;
        value = argument.value.value();
    } else {
        value = argument.value;
    }
    append(to, keyword_marker);
    append(to, argument.symbol());
    append(to, value);
}

template <class T>
constexpr int fixed_room = is_named<T> ? 3 : 1;

template <class T>
int room_for(const T& argument) {
    if constexpr (is_rest<T>) return argument.length();
    return fixed_room<T>;
}

Vector* empty_vector_with_room(int elements);

template <class K, class T>
void supply(K& key, const T& value) {
    if constexpr (is_key<T>) {
        if (value.supplied) supply(key, value.value());
    } else {
        typename K::Value converted = value;
        key = K(converted);
    }
}

// Matches the arguments of one call with the parameters P.
template <class... P>
struct Matcher {
    static constexpr std::size_t positional = (0 + ... + (!is_key<P> && !is_rest<P>));
    static constexpr bool has_rest = (false || ... || is_rest<P>);

    template <std::size_t position, class A>
    static constexpr bool is_extra =
        position >= positional && !is_key<A> && !(false || ... || is_for<A, P>());

    template <class Parameter, std::size_t position, std::size_t... I, class... A>
    static Parameter pick(std::index_sequence<I...>, [[maybe_unused]] Vector* rest, const A&... given) {
        if constexpr (is_rest<Parameter>) {
            return Rest(rest);
        } else if constexpr (is_key<Parameter>) {
            Parameter key;
            (offer<position == I>(key, given), ...);
            return key;
        } else {
            return nth<position>(given...);
        }
    }

    template <bool in_position, class K, class A>
    static void offer([[maybe_unused]] K& key, [[maybe_unused]] const A& argument) {
        if constexpr (is_for<A, K>())
            supply(key, argument.value);
        else if constexpr (in_position && is_key<A>)
            key = argument;
    }

    template <bool extra, class A>
    static void collect([[maybe_unused]] Vector* rest, [[maybe_unused]] const A& argument) {
        if constexpr (extra) append(rest, argument);
    }

    template <class Callee, std::size_t... J, std::size_t... I, class... A>
    static auto call(const Callee& callee, std::index_sequence<J...>, std::index_sequence<I...> positions,
                     const A&... given) {
        constexpr int extras = (0 + ... + is_extra<I, A>);
        constexpr bool splices = (false || ... || is_rest<A>);
        static_assert(sizeof...(A) >= positional, "too few arguments");
        static_assert(has_rest || extras == 0, "too many arguments, or a keyword that is not declared");

        struct {
            int length = 0;
            Any elements[(1 + ... + (is_extra<I, A> ? fixed_room<A> : 0))];
        } local;
        auto* rest = reinterpret_cast<Vector*>(&local);
        if constexpr (splices && extras == 1) {
            rest = nth<sizeof...(A) - 1>(given...).vector;
        } else {
            if constexpr (splices) rest = empty_vector_with_room((room_for(given) + ...));
            (collect<is_extra<I, A>>(rest, given), ...);
        }
        return callee.enter(pick<P, J>(positions, rest, given...)...);
    }
};

}  // namespace arguments

// Gives call syntax to a Self that can enter(P...).
template <class Self, class Signature>
struct Callable;

template <class Self, class R, class... P>
struct Callable<Self, R(P...)> {
    static constexpr bool is_plain = !(false || ... || (arguments::is_key<P> || arguments::is_rest<P>));

    R operator()(P... given) const requires is_plain {
        return static_cast<const Self*>(this)->enter(given...);
    }

    template <class... A>
    R operator()(const A&... given) const requires(!is_plain) {
        return arguments::Matcher<P...>::call(*static_cast<const Self*>(this),
                                              std::index_sequence_for<P...>(),
                                              std::index_sequence_for<A...>(), given...);
    }
};

// A new vector of arguments: vector_of(label, "width"_key = 100, rest).
template <class... A>
Vector* vector_of(const A&... given) {
    Vector* vector = arguments::empty_vector_with_room((0 + ... + arguments::room_for(given)));
    (arguments::append(vector, given), ...);
    return vector;
}

}  // namespace vorn
