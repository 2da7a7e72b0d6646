// The language's type for a C++ type.
//
//   bool  char  int8_t  int16_t  int  float  Word  Any     bit  char  int8  int16  int  float  word  any
//   Graphic*                                               a class; it need only be forward-declared
//   Array<T>*, StaticArray<T, n>, Proc<R(P...)>*           arrays and procedures
//
// A TypeSpec is constant data that describes the type. It is turned into a signature and interned once.
#pragma once

#include "runtime/constants.h"

namespace vorn {

struct Any;
struct Rest;
struct Type;
template <class Element, int length>
struct StaticArray;
template <class Signature>
struct Proc;
template <class T, Name name = "">
struct Key;
template <class... T>
struct Values;

struct TypeSpec {
    enum Kind : char { scalar, named_class, array, static_array, procedure, results, keyword, rest };

    Kind kind;
    int number = 0;  // a scalar's signature letter, a static array's length, or the number of parts
    const char* name = nullptr;
    TypeSpec* const* parts = nullptr;  // an element type; a procedure's results, then its parameters
    Type* type = nullptr;

    Type* resolve();
};

template <class T>
struct Describe;

template <class T>
constinit inline TypeSpec type_spec = Describe<T>::spec;

template <class... T>
constexpr inline TypeSpec* type_specs[] = {&type_spec<T>..., nullptr};

template <char letter>
struct DescribeScalar {
    static constexpr TypeSpec spec{TypeSpec::scalar, letter};
};

// clang-format off
template <> struct Describe<bool> : DescribeScalar<'B'> {};
template <> struct Describe<char> : DescribeScalar<'c'> {};
template <> struct Describe<std::int8_t> : DescribeScalar<'b'> {};
template <> struct Describe<std::int16_t> : DescribeScalar<'h'> {};
template <> struct Describe<int> : DescribeScalar<'i'> {};
template <> struct Describe<float> : DescribeScalar<'f'> {};
template <> struct Describe<Word> : DescribeScalar<'w'> {};
template <> struct Describe<Any> : DescribeScalar<'a'> {};
// clang-format on

// Declaring the class supplies its name. Until then the compiler's own spelling has to do.
template <class T>
requires std::is_class_v<T>
struct Describe<T*> {
    static constexpr const char* spelling() { return __PRETTY_FUNCTION__; }
    static constexpr TypeSpec spec{TypeSpec::named_class, 0, spelling()};
};

template <class T>
struct Describe<Array<T>*> {
    static constexpr TypeSpec spec{TypeSpec::array, 1, nullptr, type_specs<T>};
};

template <class T, int length>
struct Describe<StaticArray<T, length>> {
    static constexpr TypeSpec spec{TypeSpec::static_array, length, nullptr, type_specs<T>};
};

template <class T, int length>
struct Describe<StaticArray<T, length>*> : Describe<StaticArray<T, length>> {};

template <class... T>
struct Describe<Values<T...>> {
    static constexpr TypeSpec spec{TypeSpec::results, sizeof...(T), nullptr, type_specs<T...>};
};

template <>
struct Describe<void> : Describe<Values<>> {};

template <class T, Name name>
struct Describe<Key<T, name>> {
    static constexpr TypeSpec spec{TypeSpec::keyword, 1, name.characters, type_specs<T>};
};

template <>
struct Describe<Rest> {
    static constexpr TypeSpec spec{TypeSpec::rest};
};

template <class R, class... P>
struct Describe<Proc<R(P...)>*> {
    static constexpr TypeSpec spec{TypeSpec::procedure, 1 + sizeof...(P), nullptr, type_specs<R, P...>};
};

template <class T>
Type* type_of() {
    enlist_constant<ConstantKind::type, &type_spec<T>>();
    return type_spec<T>.type;
}

}  // namespace vorn
