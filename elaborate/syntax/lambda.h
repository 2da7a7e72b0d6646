// Parameter lists and procedure bodies, as lambda, define and methods share them.
//
// The two are separate steps, because a definition is declared with its type long before its body is
// compiled.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

struct ClosedEnv;
struct ClosedEnvBuilder;
struct ClosureNode;
struct Env;
struct FeState;
struct Form;

// {...} or {...}:R. The result type is still a datum; the form is null if the header has neither shape.
struct Header {
    Form* form;
    Any result;
};

Header split_header(Any datum);

// Adds the result types that the datum names: one, none for `void`, or several for {return T ...}.
void collect_result_types(Any datum, Env* env, FeState* state, Buffer* types);

// Both add the parameters to the builder's scope. A method's first is `self`.
ProcType* parse_function_params(Form* parameters, Any result, ClosedEnvBuilder* builder, Env* env,
                                FeState* state);
ProcType* parse_method_params(Type* type, Form* parameters, Any result, ClosedEnvBuilder* builder, Env* env,
                              FeState* state);

// Without a name, the procedure is anonymous.
ClosureNode* compile_lambda_1(Symbol* class_name, Symbol* name, ProcType* signature, ClosedEnv* parameters,
                              Form* body, FeState* state);

}  // namespace vorn
