// Calls of procedures and methods. Where static types say what is called, the call is direct; where they do
// not, it becomes a call of a library procedure that finds out at run time.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

struct Arguments;
struct Env;
struct FeState;
struct Form;
struct Node;

// The form stands after its head, which for compile_call is anything but a symbol.
Node* compile_call(Any head, Form* form, Env* env, FeState* state);
Node* compile_procedure_call(Node* procedure, Form* form, Env* env, FeState* state);

// Compiles what remains of the form, after `reserve` places that are the caller's to fill.
// Answers whether an argument is a Dynamic.
int parse_argument_list(Arguments* arguments, Form* form, Env* env, FeState* state, int reserve);

// A reference to a procedure of the global environment, whatever the name means where the call stands.
Node* get_system_proc(Any name);

// Calls of such a procedure. The second takes further arguments from the form.
Node* system_call(Any name, std::initializer_list<Node*> arguments);
Node* system_call(Any name, std::initializer_list<Node*> leading, Form* form, Env* env, FeState* state);

}  // namespace vorn
