// Blocks and the exits from them, conditionals, several values, and exceptions.
//
// A loop is a block that ends in a continue; a return is a break out of the procedure's body.
#pragma once

#include "elaborate/nodes/node.h"
#include "elaborate/nodes/shortcut.h"

namespace vorn {

struct BlockEnv;

struct BlockNode : Node {
    BlockEnv* lenv;
    Nodes* body;
    LabelInst* cont_label;
    LabelInst* break_label;
    Operand* value;
    int value_wanted;  // set once the interpreter has run it where its value is wanted, which never changes

    INIT(BlockEnv* scope);
    METHOD(check_return, void(ProcState* state));
};

struct ContinueNode : Node {
    BlockNode* block;

    INIT(Node* block);
};

struct BreakNode : Node {
    BlockNode* block;
    Node* value;  // or null

    INIT(Node* block, Node* value);
};

// A return that does not suit the results of its procedure. Generated code refuses it; the interpreter stops
// there with the same syntax error.
struct UnsuitedReturnNode : BreakNode {
    INIT(Node* block, Node* value);
};

struct IfNode : Node {
    Node* predicate;
    Node* if_true;
    Node* if_false;  // void_node when there is no else

    INIT(Node* predicate, Node* if_true, Node* if_false);
};

struct MvReturnNode : Node {
    BlockNode* block;
    Nodes* values;

    INIT(Node* block, Nodes* values);
};

// The same for a return of several values.
struct UnsuitedMvReturnNode : MvReturnNode {
    INIT(Node* block, Nodes* values);
};

// One of the results of a call, as the value of the assignment `assigner`.
struct MvVarNode : Node {
    int bit_offset;
    Operand* ret_base;
    Node* assigner;
};

struct MvSetNode : Node {
    Array<MvVarNode*>* assigns;
    Node* call;

    INIT(Array<MvVarNode*>* assigns, Node* call);
};

// The one variable of a catch clause's scope takes the thrown object, and its type says what the clause
// catches.
struct TryNode : Node {
    Node* body;
    Array<BlockNode*>* catches;
    Node* final;  // or null

    INIT(Node* body, Array<BlockNode*>* catches, Node* final);
};

struct ThrowNode : Node {
    Node* value;

    INIT(Node* value);
};

// What a node that has no value is refused with where a value is wanted: generated code is refused so when it
// is made, and the interpreter when the node is about to run.
inline constexpr const char* no_values_received = "Wrong number of values received";
inline constexpr const char* block_without_value = "Block unexpectedly returning no value";
inline constexpr const char* one_armed_if_value = "Returning value from one-armed if";

// Which of those the node meets where its value is wanted, or null when it has a value to give.
const char* refusal_as_value(Node* node);

// A node that yields nothing, be it a statement or an exit. The literal void is a value.
inline bool lacks_value(const Node* node) { return !node->type && shortcut_of(node) != Shortcut::literal; }

[[noreturn]] void refuse_as_value(Node* node);

// For the `run` of a node that may yield nothing.
inline void check_value_given(Node* node, const CState* control) {
    if (control->wants_value && lacks_value(node)) [[unlikely]]
        refuse_as_value(node);
}

}  // namespace vorn
