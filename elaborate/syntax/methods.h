// Method definitions, inside a class and outside it.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

struct ClassBuilder;
struct ClosedEnv;
struct Env;
struct FeState;
struct Form;
struct Node;

// What a method's binding holds until the method is compiled.
struct MethodInfo : Object {
    ClosedEnv* penv;
    Form* body;
    int line;  // where the body starts

    INIT(ClosedEnv* penv, Form* body);
};

// Adds the member to the class if it is a method, and answers whether it is.
int parse_method(ClassBuilder* builder, Any member, Env* env, FeState* state);

// {define {Class.name ...} ...}: the body for a method that its class declares without one.
Node* defmethod(Any class_name, Symbol* name, int access, Any result, Form* header, Form* body, Env* env,
                FeState* state);

// Leaves a closure in the binding.
void compile_method(Type* type, Binding* method, Env* env, FeState* state);

}  // namespace vorn
