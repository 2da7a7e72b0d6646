// Array elements and instance fields. The node's type is that of the element or field.
#pragma once

#include "elaborate/nodes/node.h"

namespace vorn {

struct ArefNode : Node {
    Node* array;
    Node* index;

    INIT(Node* array, Node* index, Type* element_type);
    METHOD(generate_bit_aref, Operand*(ProcState* state));
};

struct AsetNode : Node {
    Node* array;
    Node* index;
    Node* value;

    INIT(Node* array, Node* index, Node* value, Type* element_type);
    METHOD(generate_bit_aset, Operand*(ProcState* state));
};

struct GetSlotNode : Node {
    Node* inst;
    int bit_offset;

    INIT(Node* inst, int bit_offset, Type* field_type);
};

struct SetSlotNode : Node {
    Node* inst;
    int bit_offset;
    Node* value;

    INIT(Node* inst, int bit_offset, Node* value, Type* field_type);
};

}  // namespace vorn
