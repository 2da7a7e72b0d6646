// Arithmetic and comparisons whose operand types are known. Only the identity tests have an initializer: the
// front end fills in the others.
//
// `any_arith_name` is the procedure that does the same to any values. It never looks at its receiver.
#pragma once

#include "elaborate/nodes/node.h"

namespace vorn {

struct GenericArithNode : Node {
    Node* left;
    Node* right;

    METHOD(any_arith_name, Symbol*());
    METHOD(integer_opcode, int());
    METHOD(fp_opcode, int());
};

struct AddNode : GenericArithNode {};
struct SubtractNode : GenericArithNode {};
struct MultiplyNode : GenericArithNode {};
struct DivideNode : GenericArithNode {};

struct IntegerArithNode : Node {
    Node* left;
    Node* right;

    METHOD(any_arith_name, Symbol*());
    METHOD(integer_opcode, int());
};

struct RemainderNode : IntegerArithNode {};
struct BitOrNode : IntegerArithNode {};
struct BitAndNode : IntegerArithNode {};
struct BitXorNode : IntegerArithNode {};
struct BitSllNode : IntegerArithNode {};
struct BitSrlNode : IntegerArithNode {};
struct BitSraNode : IntegerArithNode {};

// Its opcodes are those of the opposite comparison, since the branch is taken when this one fails.
struct RelationalNode : PredicateNode {
    Node* left;
    Node* right;
    Type* op_type;  // in which the operands are compared

    METHOD(any_arith_name, Symbol*());
    METHOD(integer_opcode, int());
    METHOD(fp_opcode, int());
};

struct EqNode : RelationalNode {};
struct NeNode : RelationalNode {};
struct LtNode : RelationalNode {};
struct GtNode : RelationalNode {};
struct LeNode : RelationalNode {};
struct GeNode : RelationalNode {};

// eq? and neq?
struct IsEqNode : PredicateNode {
    Node* left;
    Node* right;

    INIT(Node* left, Node* right);
};

struct IsNeqNode : PredicateNode {
    Node* left;
    Node* right;

    INIT(Node* left, Node* right);
};

}  // namespace vorn
