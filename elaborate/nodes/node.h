// Elaborated code is a tree of nodes. A node can be interpreted (`run`) or turned into instructions
// (`linearize`, whose bodies are the code generator's).
//
// The interpreter passes every value as an `any`. Break, continue and return do not unwind the machine stack:
// they are noted in a control record, and each node returns as soon as a child has left an exit pending
// there, until the block it aims at takes it.
#pragma once

#include "runtime/thread.h"
#include "runtime/type.h"

namespace vorn {

struct CState;
struct EnvFrame;
struct LabelInst;
struct Operand;
struct ProcState;

// What the value of a linearized node is needed for.
enum Continuation : int { no_cont, normal_cont, return_cont };

struct Node : Object {
    Text* source;
    int line;
    Node* parent;
    Type* type;    // null if it yields no value
    int shortcut;  // how the interpreter can do without calling `run`: see shortcut.h

    // The node's value if it is a constant of that kind, else null.
    METHOD(constant_symbol, Symbol*());
    METHOD(constant_package, Package*());
    METHOD(constant_type, Type*());

    METHOD(run, Any(EnvFrame* frame, CState* control));
    METHOD(linearize, Operand*(ProcState* state, int cont));
    METHOD(boolean_op, int(ProcState* state, LabelInst* if_false));  // answers whether it emitted the branch
    METHOD(has_source_info, int());
    METHOD(mv_types, Types*());
};

using Nodes = Array<Node*>;

// A node that can branch on its own truth.
struct PredicateNode : Node {};

enum ExitKind : int { cstate_none, cstate_break, cstate_continue };

struct CState : Object {
    int action;
    Node* target;
    Any value;
    int wants_value;  // whether the node whose `run` is called is to give a value
};

// Runs a node in a frame, which may be null, with a control record of its own.
Any run_in_frame(Node* node, EnvFrame* frame);
Any top_level_run(Node* node);

// The node that this thread entered last.
inline Node* running_node() { return static_cast<Node*>(this_thread.running_node); }

void report_source_info(Node* node);

}  // namespace vorn
