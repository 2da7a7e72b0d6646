// How what C++ declares gets into `vorn-env`.
//
//     declare_macro<expand_for>("for", BA_PUBLIC);            // Any(List*)
//     declare_form_reader<read_verbatim>("verbatim");         // Any(Form*, Env*)
//     declare_form_expander<bold>("bold");                    // Any(Key<int, "size">, Rest), say
//     adopt_declared_globals();
//
// Each of the three also declares its function as the procedure NAME:expander.
#pragma once

#include "elaborate/syntax/form_compiler.h"

namespace vorn {

// Moves the globals that have been declared since the last call into the global environment.
void adopt_declared_globals();

// Done once, when the compiler has been declared.
Env* InitVornEnv();

Closure* define_expander_procedure(const char* name, const char* suffix, TypeSpec& type, Word code,
                                   int access);
void bind_macro(const char* name, int access, MacroExpander* expander);
void bind_form_reader(const char* name, int access, FormReaderProc* expander);
void bind_form_expander(const char* name);

template <auto function>
auto* declare_expander(const char* name, int access, const char* suffix = ":expander") {
    using Body = FunctionBody<function>;
    using Expander = Proc<typename Body::Signature>;
    return static_cast<Expander*>(
        define_expander_procedure(name, suffix, type_spec<Expander*>, Body::code(), access));
}

template <auto expander>
void declare_macro(const char* name, int access = BA_PACKAGE) {
    bind_macro(name, access, declare_expander<expander>(name, access));
}

template <auto reader>
void declare_form_reader(const char* name, int access = BA_PACKAGE) {
    bind_form_reader(name, access, declare_expander<reader>(name, access));
}

template <auto expander>
void declare_form_expander(const char* name, int access = BA_PACKAGE) {
    declare_expander<expander>(name, access);
    bind_form_expander(name);
}

// For an expander that C++ calls as well.
template <auto body, class Signature>
void declare_form_expander(Procedure<body, Signature>& expander, const char* name, int access = BA_PACKAGE) {
    expander.closure = define_expander_procedure(name, ":expander", type_spec<Proc<Signature>*>,
                                                 FunctionBody<body>::code(), access);
    bind_form_expander(name);
}

}  // namespace vorn
