// Blocks and the exits from them, conditionals, several values, and exceptions.
//
// A loop is a block that ends in a continue; a return is a break out of the procedure's body.
#pragma once

#include "elaborate/nodes/node.h"

namespace vorn {

struct BlockEnv;

struct BlockNode : Node {
    BlockEnv* lenv;
    Nodes* body;
    LabelInst* cont_label;
    LabelInst* break_label;
    Operand* value;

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
// there with the same complaint.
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

}  // namespace vorn
