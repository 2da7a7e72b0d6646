// Procedure expressions, and the closures that the interpreter makes of them.
//
// An interpreted closure is called like any other. Its code is an entry stub, which finds the argument words
// and the environment on the caller's stack and hands them to the interpreter.
#pragma once

#include "elaborate/nodes/node.h"

namespace vorn {

struct BlockNode;
struct CCode;
struct ClosedEnv;
struct FileState;
struct HeapClosureEnv;

struct ClosureNode : Node {
    Symbol* class_name;
    Symbol* method_name;
    Symbol* debug_name;
    ClosedEnv*
        penv;  // the parameters in argument order; a keyword's initial value is the node of its default
    BlockNode* body;
    int arg_words;  // without the hidden result pointer and the environment
    ProcType* sig;
    HeapClosureEnv* cvars;  // what this procedure captures; null at top level
    int anonymous;

    // These two fill in an existing closure, for a procedure that captures nothing.
    METHOD(static_run, void(Closure* closure));
    METHOD(generate_native, Any(Closure* closure, FileState* file));

    METHOD(generate_c, CCode*(FileState* file));
    METHOD(linearize_native, ProcState*(FileState* file, int top_level));

    Symbol* shown_name() const { return debug_name ? debug_name : method_name; }

    // A procedure answers only what a `return` gives it, never the value of its last statement. Falling off
    // the end answers void, which will do only when it has no result or a single `any`.
    bool must_return_explicitly() const {
        const Types* results = sig->ret_types;
        return results->length > 1 || (results->length == 1 && !is_any(results->data()[0]));
    }

    // What a `return` of so many values is refused with here, or null when they suit the results.
    const char* wrong_return(int values) const {
        const int results = sig->ret_types->length;
        if (values > 1) return values == results ? nullptr : "Returning wrong number of values";
        if (results > 1 || (results == 0 && values == 1)) return "Returning too many values";
        return values == 0 && must_return_explicitly() ? "Returning no values" : nullptr;
    }
};

struct InterpretedClosureEnv : Object {
    EnvFrame* env;  // the heap frame, or null
    ClosureNode* node;

    INIT(EnvFrame* env, ClosureNode* node);
};

// Null for a closure of any other kind.
InterpretedClosureEnv* interpreted_environment(const Closure* closure);

// "Class.name" or "name"; empty when nothing is known.
Text* proc_or_method_name(Word closure);

// The procedure as a complaint names it: "Procedure f", "Method Shape.area" or "A lambda".
Text* procedure_in_words(ClosureNode* procedure);

}  // namespace vorn
