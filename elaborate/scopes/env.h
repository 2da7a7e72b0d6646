// Compile-time environments: the chain of scopes from the innermost block out to the global environment.
//
// A scope decides what a name means and builds the node that reads or writes it. Each closed scope has one
// interpreter frame at run time, so `depth` counts the frames between a use and its variable. A
// HeapClosureEnv stands between a closure's parameters and the code around it; it captures what passes
// through and starts the count again, in heap frames.
#pragma once

#include "elaborate/scopes/variable.h"

namespace vorn {

struct Buffer;
struct ClosedEnv;
struct ClosureNode;
struct EnvFrame;
struct FeState;
struct LocalVarInfo;
struct Node;
struct PcMap;
struct ProcState;

// A type, so that it can be the binder of its bindings.
struct Env : Type {
    Env* next;

    METHOD(add_incomplete_binding, Binding*(Symbol* name, Type* type));
    METHOD(get_containing_closure_node, ClosureNode*());
    METHOD(heap_env, int());
    METHOD(get_package_env, Package*());
    METHOD(captures_binding, Binding*(Symbol* name));  // looks no further than the procedure
    METHOD(get_binding, Binding*(Symbol* name));
    METHOD(get_compile_time_value, Binding*(Symbol* name, FeState* state));
    METHOD(make_reference_node,
           Node*(Symbol* name, int depth, FeState* state));  // null if the name is unbound
    METHOD(make_closure_reference_node, Node*(Symbol* name, int depth, FeState* state));
    METHOD(lookup_value, Any(Symbol* name, EnvFrame* frame));
    METHOD(make_assign_node, Node*(Symbol* name, Node* value, int depth));
    METHOD(make_closure_assign_node, Node*(Symbol* name, Node* value, int depth));
    METHOD(assign_value, void(Symbol* name, EnvFrame* frame, Any value));
    METHOD(lookup_tag, Node*(Symbol* tag));
    METHOD(current_class, Type*());
};

// Something to which bindings can be added.
struct TypeBuilder : Object {
    METHOD(add_binding, Binding*(Symbol* name, Type* type, Any value));
    METHOD(add_proc_binding, Binding*(Symbol* name, Type* type, Any value));
    METHOD(add_constant_binding, Binding*(Symbol* name, Type* type, Any value));
    METHOD(add_form_compiler, void(Symbol* name, Binding* compiler));
};

struct ClosedEnv : Env {
    Variable* bindings;  // in slot order
    int runtime_size;    // the variables and the static link
    ClosureNode* cnode;  // if this is a procedure's parameter scope

    INIT(Env* parent);
    METHOD(get_binding_1, Binding*(Symbol* name));
};

struct ClosedEnvBuilder : TypeBuilder {
    ClosedEnv* env;
    int next_index;
    Binding* last_binding;

    INIT(Env* env);
    METHOD(close, void());

    void append(Variable* variable);  // gives it the next slot
};

struct MethodEnv : ClosedEnv {
    Type* class_;

    INIT(Env* parent, Type* owner);
};

struct BlockEnv : ClosedEnv {
    Symbol* tag;
    Node* block;
    Buffer* ret_types;  // of the values that leave the block, while it is being compiled

    INIT(Env* parent, Buffer* ret_types);
    METHOD(add_tag, void(Symbol* tag, Node* block));
};

struct HeapClosureEnv : ClosedEnv {
    Env* next_closure_env;
    Type* env_type;  // of the native heap frame
    Base<ClosedEnvBuilder> builder;

    INIT(Env* parent, Env* next_closure_env);
    METHOD(add_cvar, HeapClosureVar*(Binding* variable));
    METHOD(make_heap_closure_type, Type*());
    METHOD(fill_environment, void(ProcState* state, Operand* heap_frame));
};

inline Variables<Variable> variables_of(ClosedEnv* scope) { return {scope->bindings}; }

inline Variables<HeapClosureVar> captured_variables_of(HeapClosureEnv* scope) {
    return {static_cast<HeapClosureVar*>(scope->bindings)};
}

// The arguments and locals of a native stack frame.
struct DebuggerStackEnv : Env {
    LocalVarInfo* locals;

    INIT(Env* parent);
    METHOD(add_var, void(LocalVarInfo* info));
    METHOD(get_var, LocalVarInfo*(Symbol* name));
};

// A scope of globals.
struct OpenEnv : Env {
    Array<Binding*>* bindings;  // a binding table
    PcMap* pc_map;
    Base<TypeBuilder> builder;

    INIT(Env* parent);
};

struct Package : OpenEnv {
    INIT(Env* parent);
};

extern Package* vorn_env;

Package* make_initial_env();
OpenEnv* the_environment();

// Define a global whose value is a word of the given type.
Binding* AddVariableBinding(OpenEnv* env, Symbol* name, int access, Type* type, Word value);
Binding* AddConstantBinding(OpenEnv* env, Symbol* name, int access, Type* type, Word value);

}  // namespace vorn
