// Literals, and the nodes that read and assign variables. Scopes build most of these.
#pragma once

#include "elaborate/nodes/node.h"
#include "elaborate/scopes/variable.h"

namespace vorn {

struct LocalVarInfo;

struct LiteralNode : Node {
    Any value;

    INIT(Any value);
};

// Stands for every absent expression, so nothing may be written into it.
extern LiteralNode* void_node;

Any literal_value(Node* literal);

struct ReferenceNode : Node {
    int ldepth;
    Variable* b;

    INIT(int ldepth, Variable* variable);
};

struct StaticReferenceNode : Node {
    int depth;
    Binding* b;

    INIT(int depth, Binding* global);
};

struct ClosureReferenceNode : Node {
    int depth;
    HeapClosureVar* b;

    INIT(int depth, HeapClosureVar* variable);
};

struct KeywordSuppliedNode : Node {
    int ldepth;
    Variable* b;

    INIT(int ldepth, Variable* parameter);
};

struct DebuggerStackReferenceNode : Node {
    LocalVarInfo* b;

    INIT(LocalVarInfo* info);
};

struct AssignNode : Node {
    int ldepth;
    Variable* b;
    Node* value;

    INIT(int ldepth, Variable* variable, Node* value);
};

struct ClosureAssignNode : Node {
    int depth;
    HeapClosureVar* b;
    Node* value;

    INIT(int depth, HeapClosureVar* variable, Node* value);
};

struct StaticAssignNode : Node {
    Binding* b;
    Node* value;

    INIT(Binding* global, Node* value);
};

// Markers for the front end, which never run.
struct DefineNode : Node {
    Binding* binding;
};

struct RestAsIsNode : Node {};

}  // namespace vorn
