// The constants of a compiled procedure.
//
// Code holds no references, because the collector does not look at it. Types, texts, bindings and callees are
// gathered into one object instead, the static environment, which becomes the environment of the procedure's
// closure. Its first word is the procedure's name.
#pragma once

#include "runtime/type.h"

namespace vorn {

struct FileState : Object {
    Symbol* name;
    Type* escape_vector_class;  // describes the static environment: a binding to a slot
    int size;                   // in bits

    INIT(Symbol* name);
    METHOD(add_global, Binding*(Symbol* name, Type* type, Any value));  // equal values share a slot
    METHOD(make_static_closure_env, Object*());
    METHOD(add_closure_code, Binding*(Word code));
};

}  // namespace vorn
