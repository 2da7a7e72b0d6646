// What the definitions of procedures and classes have in common.
//
// A definition binds its name at once and is compiled later, perhaps in the middle of another that refers to
// it. If it then fails, the name goes back to what it meant before.
#pragma once

#include "elaborate/scopes/env.h"
#include "elaborate/scopes/fe_state.h"
#include "runtime/runtime.h"

namespace vorn {

// A copy of the global that a definition of the name would replace, or null.
Binding* save_global(Symbol* name, Env* env);
void restore_global(Binding* global, Binding* saved, Env* env);

template <class Body>
void restoring_on_error(Binding* global, Binding* saved, Env* env, const Body& body) {
    try_catch(body, [&](Any thrown) {
        restore_global(global, saved, env);
        throw_value(thrown);
    });
}

// The scope around a definition's code. A definition is global wherever it stands, so this is `env` with its
// local variables out of bounds.
Env* definition_scope(Env* env);

// Runs the body with the access rights of the given class, or of none, in the package of `env`.
template <class Body>
auto on_behalf_of(Type* type, Env* env, FeState* state, const Body& body) {
    return with_value(state->package, env->get_package_env(),
                      [&] { return with_value(state->class_, type, body); });
}

// Makes the closure run the procedure, as machine code or in the interpreter.
void fill_closure(Closure* closure, ClosureNode* procedure, FeState* state);

}  // namespace vorn
