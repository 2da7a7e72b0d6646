// Nodes that convert a value or ask what it is.
#pragma once

#include "elaborate/nodes/node.h"

namespace vorn {

struct CastNode : Node {
    Node* value;
    Node* to_type;

    INIT(Node* value, Node* to_type);
};

// What {cast type value} gives when the type is known only as it runs.
Any cast_to_type(Any value, Type* type);

struct TypeofNode : Node {
    Node* value;

    INIT(Node* value);
};

struct ValueofNode : Node {
    Node* value;

    INIT(Node* value);
};

struct WordDerefNode : Node {
    Node* pointer;

    INIT(Node* pointer);
};

struct ArrayLengthNode : Node {
    Node* array;

    INIT(Node* array);
};

struct IsaNode : PredicateNode {
    Node* isa_type;
    Node* value;

    INIT(Node* isa_type, Node* value);
};

struct IsVoidNode : PredicateNode {
    Node* value;

    INIT(Node* value);
};

}  // namespace vorn
