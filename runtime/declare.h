// How C++ classes, procedures and globals become the language's.
//
//     Class<"Button", Button, Frame>()
//         .base(&Button::handler)
//         .field("action", &Button::action)
//         .bit("active?", BIT(active))
//         .init<init>()
//         .method<&Button::update, update>("update")
//         .override<pointer_press>("pointer-press");
//     define<make_label>("make-label", BA_PUBLIC);
//     define_variable(default_margin, "default-margin", 2);
//
// Types come from the C++ declarations. Offsets and slots come from the routines that lay out `define-class`,
// in the order written here, and start-up stops with a message if the C++ struct disagrees with them.
// Access is BA_PACKAGE unless it is given.
#pragma once

#include "runtime/debug_info.h"
#include "runtime/type.h"

// A bit field has no member pointer; the registrar finds it by setting it.
#define BIT(member) [](auto* instance) { instance->member = true; }

namespace vorn {

// A body for methods that do nothing and answer zero, null or void.
constexpr inline struct DoNothing {
} do_nothing;

// Lets a higher layer add overrides to a class, and bodies to its abstract methods. Only the run time's first
// classes have room for new methods as well.
constexpr inline struct Reopen {
} reopen;

// The part of Class that needs no template.
class Registrar {
public:
    // The body of abstract methods declared from now on; null for "No method to invoke on instance of ".
    static inline Closure* abstract_body = nullptr;

protected:
    Registrar(TypeSpec& self, TypeSpec& primary_base, int struct_bytes, int access);
    Registrar(TypeSpec& self, Reopen);
    ~Registrar();

    enum class Body : Word { nothing, abstract };  // in place of a code address

    void add_base(TypeSpec& base, int byte_offset);
    void add_field(const char* name, TypeSpec& type, int byte_offset, int access);
    void add_bit(const char* name, void (*set)(void*), int access);
    void add_method(const char* name, MethodSlot& slot, TypeSpec& type, Word code, int access);
    void add_override(const char* name, TypeSpec* body, Word code, int access);

    Type* type;

private:
    static constexpr int max_further_bases = 4;

    Binding* add_member(const char* name, Type* member_type, int access);
    void place_field(const char* name, Type* field_type, int struct_bit, int access);
    void give_body(Binding* method, Word code);
    void finish_layout();
    [[noreturn]] void refuse(const char* member, const char* reason) const;

    Binding** members_end;
    int struct_bytes = 0;
    int next_bit = 0;
    int next_slot = 0;
    int base_offsets[max_further_bases]{};
    bool is_laid_out = false;
};

template <class Signature>
struct WithoutKeywordNames;

template <class R, class Receiver, class... P>
struct WithoutKeywordNames<R(Receiver*, P...)> {
    template <class T>
    static T strip(std::type_identity<T>);
    template <class T, Name name>
    static Key<T> strip(std::type_identity<Key<T, name>>);

    using Self = Receiver;
    using Tail = R(decltype(strip(std::type_identity<P>()))...);
};

// The class is complete at the end of the statement.
template <Name class_name, class T, class PrimaryBase = Object>
class Class : Registrar {
public:
    explicit Class(int access = BA_PACKAGE)
        : Registrar(type_spec<T*>, type_spec<PrimaryBase*>, std::is_empty_v<T> ? 0 : sizeof(T), access) {
        static_assert(std::is_base_of_v<PrimaryBase, T> && !std::is_polymorphic_v<T>);
        enlist_constant<ConstantKind::class_name, &type_spec<T*>, class_name>();
    }
    explicit Class(Reopen) : Registrar(type_spec<T*>, reopen) {}

    Class& sterile() {
        type->sterile = true;
        return *this;
    }

    template <class B>
    Class& base(Base<B> T::*member) {
        add_base(type_spec<B*>, std::bit_cast<int>(member) + word_bytes);
        return *this;
    }

    template <class F>
    Class& field(const char* name, F T::*member, int access = BA_PACKAGE) {
        static_assert(!std::is_same_v<F, bool>, "declare it as `bool name : 1` and use bit()");
        add_field(name, type_spec<F>, std::bit_cast<int>(member), access);
        return *this;
    }

    template <class Setter>
    Class& bit(const char* name, Setter, int access = BA_PACKAGE) {
        add_bit(
            name, [](void* instance) { Setter()(static_cast<T*>(instance)); }, access);
        return *this;
    }

    template <auto body>
    Class& init(int access = BA_PACKAGE) {
        return method<&T::init, body>("init", access);
    }

    template <auto member, auto body>
    Class& method(const char* name, int access = BA_PACKAGE) {
        using Signature = typename decltype(declared(member))::template WithReceiver<T>;
        if constexpr (is_function<body>) {
            using Given = WithoutKeywordNames<typename FunctionBody<body>::Signature>;
            static_assert(std::is_same_v<typename Given::Tail, typename WithoutKeywordNames<Signature>::Tail>,
                          "the body's parameters and result must be the method's");
        }
        return introduce<member>(name, code_of<body>(), access);
    }

    template <auto member>
    Class& abstract(const char* name, int access = BA_PACKAGE) {
        return introduce<member>(name, to_word(Body::abstract), access);
    }

    template <auto body>
    Class& override(const char* name, int access = BA_PACKAGE) {
        TypeSpec* signature = nullptr;
        if constexpr (is_function<body>)
            signature = &type_spec<Proc<typename FunctionBody<body>::Signature>*>;
        add_override(name, signature, code_of<body>(), access);
        return *this;
    }

private:
    template <auto body>
    static constexpr bool is_function = std::is_pointer_v<decltype(body)>;

    template <class M>
    static M declared(M T::*);  // refuses an inherited member

    template <auto body>
    static Word code_of() {
        if constexpr (is_function<body>) {
            using Receiver = typename WithoutKeywordNames<typename FunctionBody<body>::Signature>::Self;
            static_assert(std::is_base_of_v<Receiver, T>, "a body takes its own class as the receiver");
            return FunctionBody<body>::code();
        } else {
            return to_word(Body::nothing);
        }
    }

    template <auto member>
    Class& introduce(const char* name, Word code, int access) {
        using M = decltype(declared(member));
        add_method(name, M::slot, type_spec<Proc<typename M::template WithReceiver<T>>*>, code, access);
        return *this;
    }
};

// Globals wait in a list, newest first, until an environment takes them.
Binding* define_global(const char* name, Type* type, Any stored, int access);
Closure* define_procedure(const char* name, TypeSpec& type, Word code, int access);
Binding* take_global_bindings();

template <auto function>
void define(const char* name, int access = BA_PACKAGE) {
    using Body = FunctionBody<function>;
    define_procedure(name, type_spec<Proc<typename Body::Signature>*>, Body::code(), access);
}

template <auto body, class Signature>
void define(Procedure<body, Signature>& procedure, const char* name, int access = BA_PACKAGE) {
    procedure.closure =
        define_procedure(name, type_spec<Proc<Signature>*>, FunctionBody<body>::code(), access);
}

template <class T>
Binding* define_constant(const char* name, T value, int access = BA_PACKAGE) {
    if constexpr (std::is_same_v<T, Any>)
        return define_global(name, type_of<Any>(), value, access);
    else if constexpr (std::is_enum_v<T>)
        return define_constant(name, static_cast<std::underlying_type_t<T>>(value), access);
    else
        return define_global(name, type_of<T>(), {type_of<T>(), to_word(value)}, access);
}

template <class T>
void define_constant(Global<T>& global, const char* name, std::type_identity_t<T> value,
                     int access = BA_PACKAGE) {
    global.binding = define_constant<T>(name, value, access);
}

template <class T>
void define_variable(Global<T>& global, const char* name, std::type_identity_t<T> value = {},
                     int access = BA_PACKAGE) {
    define_constant(global, name, value, access);
    global.binding->constant = false;
}

}  // namespace vorn
