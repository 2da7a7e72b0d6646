// The centre of the elaborator: turns a datum from the reader into a node, and at top level runs it.
//
// A brace form is dispatched on its head. Special forms, macros and form readers are ordinary bindings, so
// the innermost binding of the head decides; any other head makes a call. Forms are read lazily: each
// compiler pulls its operands out of the form as it needs them.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

struct Env;
struct FeState;
struct Form;
struct FormCompiler;
struct Node;

// Reading operands. Only pop() accepts an exhausted form, for which it answers void.
Any pop(Form* form);
Any get_next_thing(Form* form);
Node* get_next_node(Form* form, Env* env, FeState* state);
Node* get_last_node(Form* form, Env* env, FeState* state);

Node* compile(Any datum, Env* env, FeState* state);
Node* compile_with_head(Any head, Any form, Env* env, FeState* state);

FormCompiler* get_form_compiler(Env* env, Symbol* name);
Node* get_reference(Symbol* name, Env* env, FeState* state);

// A name's value at compile time. In a file, an unknown name wanted as a type stands for a class yet to come.
Any get_value(Symbol* name, Env* env, FeState* state, int type_wanted);

// Compiling and running, in the context's default area.
Any elaborate_1(Any datum, Env* env, FeState* state, int type_wanted);
Any elaborate_top_level(Any datum, Env* env, FeState* state);
// The same for a form whose value is taken: one that gives several values is refused.
Any elaborate_value(Any datum, Env* env, FeState* state);
Type* elaborate_type(Any datum, Env* env, FeState* state);
Type* elaborate_type_or_void(Any datum, Env* env, FeState* state);

// As the console does it: definitions take effect at once, and the environment's package is the current one.
Any elaborate(Any datum, Env* env);
// The same for a datum read from a source, such as what is typed at the prompt: an error is placed at the
// form that the datum was read from, when it has no place of its own.
Any elaborate_at(Any datum, Env* env, Form* place);

}  // namespace vorn
