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

// `head` is the a.b of {a.b ...}, standing after its operator.
Node* compile_method_call(Form* head, Form* form, Env* env, FeState* state);

// `new`, with the form standing at the arguments. A null area means the current one.
Node* really_compile_new(Node* area, Node* type, Form* form, Env* env, FeState* state);

// Whether the node yields a Dynamic, so that whatever is computed from it must be one too.
bool is_dynamic(Node* node);

// Compiles what remains of the form, after `reserve` places that are the caller's to fill.
// Answers whether an argument is a Dynamic.
int parse_argument_list(Arguments* arguments, Form* form, Env* env, FeState* state, int reserve);

// The same for a method, whose first place is the receiver's. Answers the call.
template <class MethodCall>
Node* with_method_arguments(MethodCall* call, Form* form, Env* env, FeState* state) {
    parse_argument_list(call->arguments, form, env, state, 1);
    return call;
}

// A reference to a procedure of the global environment, whatever the name means where the call stands.
Node* get_system_proc(Any name);

// Calls of such a procedure. The second takes further arguments from the form.
Node* system_call(Any name, std::initializer_list<Node*> arguments);
Node* system_call(Any name, std::initializer_list<Node*> leading, Form* form, Env* env, FeState* state);

}  // namespace vorn
