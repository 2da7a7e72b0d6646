// Code for arithmetic, comparisons and the identity tests.
#include "elaborate/nodes/arithmetic_nodes.h"
#include "elaborate/nodes/reference_nodes.h"
#include "elaborate/nodes/result_types.h"
#include "elaborate/scopes/compile_errors.h"
#include "elaborate/x86/linearize.h"
#include "kernel/buffer.h"
#include "runtime/runtime.h"

namespace vorn {

struct OperandPair {
    Operand* left;
    Operand* right;
};

// A word joins a float computation by the int it holds: as a cast, it would give its bits.
static Operand* operand_as(ProcState* ps, Node* node, Operand* value, Type* type) {
    if (type != type_of<float>() || node->type != type_of<Word>())
        return convert(node, ps, value, nullptr, node->type, type);
    return convert(node, ps, convert(node, ps, value, nullptr, node->type, type_of<int>()), nullptr,
                   type_of<int>(), type);
}

static Operand* operand_as(ProcState* ps, Node* node, Type* type) {
    return operand_as(ps, node, value_of(ps, node), type);
}

// The left operand's value comes computed already, unless it is null.
template <class Binary>
static OperandPair operands_as(Type* type, Binary* node, ProcState* ps, Operand* left_value = nullptr) {
    HeldValue left(
        ps, left_value ? operand_as(ps, node->left, left_value, type) : operand_as(ps, node->left, type),
        type);
    Operand* right = operand_as(ps, node->right, type);
    return {left.get(), right};
}

// The processor traps on the most negative number over -1, which should wrap as any other overflow does.
static Operand* divide(ProcState* ps, int opcode, Operand* dividend, Operand* divisor) {
    const Any constant = divisor->immediate_value();
    if (!constant.is_void() && constant.as<int>() != -1) return compute(ps, opcode, dividend, divisor);

    Operand* result = compute(ps, mul_opcode, dividend, immediate(ps, opcode == div_opcode ? -1 : 0));
    skip_if(ps, divisor, eq_opcode, immediate(ps, -1),
            [&] { ps->add<AluInst>(opcode, dividend, divisor, result); });
    return result;
}

template <class Arithmetic>
static Operand* integer_operation(Arithmetic* self, ProcState* ps, Operand* left_value) {
    const auto [left, right] = operands_as(self->type, self, ps, left_value);
    const int opcode = self->integer_opcode();
    return is_division(opcode) ? divide(ps, opcode, left, right) : compute(ps, opcode, left, right);
}

static Operand* generic_operation(GenericArithNode* self, ProcState* ps, Operand* left_value) {
    Type* computed = computation_type(self->type, self->left->type, self->right->type);
    if (computed != type_of<float>()) return integer_operation(self, ps, left_value);
    Operand* result = ps->new_temp(computed);
    const auto [left, right] = operands_as(computed, self, ps, left_value);
    ps->add<FpuInst>(self->fp_opcode(), left, right, result);
    if (self->type == computed) return result;
    Operand* truncated = ps->new_temp(self->type);
    ps->add<FpConvertInst>(ftoi_opcode, result, truncated);
    return truncated;
}

// The left operand of arithmetic, or null for any other node.
static Node* arithmetic_left(Node* node) {
    if (auto* generic = try_cast<GenericArithNode>(node)) return generic->left;
    if (auto* integer = try_cast<IntegerArithNode>(node)) return integer->left;
    return nullptr;
}

static Operand* operation(Node* node, ProcState* ps, Operand* left_value) {
    if (auto* generic = try_cast<GenericArithNode>(node)) return generic_operation(generic, ps, left_value);
    return integer_operation(cast<IntegerArithNode>(node), ps, left_value);
}

// {+ a b c ...} is a chain of nodes down their left operands, one to an operand, and so is any arithmetic
// nested on the left. It is computed from its far end in a loop: calls nested as deeply as a long sum is long
// would run out of stack. Each node's own work is marked with its line, as its own call would mark it.
static Operand* linearize_chain(Node* self, ProcState* ps) {
    Buffer* chain = get_buffer();
    for (Node* node = self; arithmetic_left(node); node = arithmetic_left(node)) chain->put(node);
    Operand* value = nullptr;
    for (int i = chain->len - 1; i >= 0; --i) {
        Node* node = chain->aref(i).as<Node*>();
        mark_line(ps, node->line);
        value = operation(node, ps, value);
    }
    chain->Recycle();
    return value;
}

template <class Family>
static Operand* linearize_arithmetic(Family* self, ProcState* ps, int) {
    return linearize_chain(self, ps);
}

static int test_relation(RelationalNode* self, ProcState* ps, LabelInst* if_false) {
    const auto [left, right] = operands_as(self->op_type, self, ps);
    if (self->op_type == type_of<float>())
        ps->add<FpConditionalInst>(self->fp_opcode(), left, right, if_false);
    else
        jump_if(ps, left, self->integer_opcode(), right, if_false);
    return true;
}

// The type in which the operands are compared. A reference may lead to any part of an instance, so two
// references, or two pairs, that differ may still hold one object.
template <class Identity>
static Type* common_type(Identity* node) {
    Type* left = node->left->type;
    Type* right = node->right->type;
    if (is_any(left) || is_any(right)) return type_of<Any>();
    if (left == right || !right || subclass_of(right, left) >= 0) return left;
    if (!left || subclass_of(left, right) >= 0) return right;
    parse_error(node, "eq? type mismatch");
}

static int is_same_object(Object* a, Object* b) { return same_object(a, b); }
static int is_same_value(Any a, Any b) { return a == b; }

// Whether the operand's value can be reached by one address alone, so that only equal words are identical to
// it: void, a number or an array, a constant instance of a class without a base further in, or an instance of
// a class that has none and can have no subclass, such as a symbol.
static bool has_one_address(Node* operand) {
    if (auto* literal = try_cast<LiteralNode>(operand)) {
        const Any value = literal->value;
        return !value.value || !is_class(value.type) || !value.type->several_parts;
    }
    Type* type = operand->type;
    if (is_any(type)) return false;
    return !is_class(type) || (type->sterile && !type->several_parts);
}

// Jumps to the label unless the operands are identical. Equal words are, and differing words only when they
// hold parts of one instance.
template <class Identity>
static void jump_unless_identical(Identity* node, ProcState* ps, Type* type, LabelInst* different) {
    const OperandPair both = operands_as(type, node, ps);
    auto* same = ps->scratch<LabelInst>();
    if (has_one_address(node->left) || has_one_address(node->right)) {
        jump_if(ps, both.left, ne_opcode, both.right, different);
        if (is_any(type))
            jump_if(ps, both.left->paired_any(), ne_opcode, both.right->paired_any(), different);
        return;
    }
    if (is_any(type)) {
        jump_if(ps, both.left, ne_opcode, both.right, different);
        jump_if(ps, both.left->paired_any(), eq_opcode, both.right->paired_any(), same);
        call_routine<is_same_value>(
            ps, {both.left, both.left->paired_any(), both.right, both.right->paired_any()});
    } else if (is_class(type)) {
        jump_if(ps, both.left, eq_opcode, both.right, same);
        call_routine<is_same_object>(ps, {both.left, both.right});
    } else {
        jump_if(ps, both.left, ne_opcode, both.right, different);
        return;
    }
    jump_if(ps, take_result(ps, type_of<int>()), eq_opcode, zero_operand, different);
    ps->put(same);
}

static int test_identical(IsEqNode* self, ProcState* ps, LabelInst* if_false) {
    jump_unless_identical(self, ps, common_type(self), if_false);
    return true;
}

static int test_distinct(IsNeqNode* self, ProcState* ps, LabelInst* if_false) {
    auto* distinct = ps->scratch<LabelInst>();
    jump_unless_identical(self, ps, common_type(self), distinct);
    ps->add<GotoInst>(if_false);
    ps->put(distinct);
    return true;
}

template <Opcode opcode>
static int answer(Node*) {
    return opcode;
}

template <Name name, class Operator, Opcode integer>
static void set_opcode() {
    Class<name, Operator>(reopen).template override<answer<integer>>("integer-opcode");
}

template <Name name, class Operator, Opcode integer, Opcode fp>
static void set_opcodes() {
    set_opcode<name, Operator, integer>();
    Class<name, Operator>(reopen).template override<answer<fp>>("fp-opcode");
}

void declare_arithmetic_code() {
    generate_with<"generic-arith-node", linearize_arithmetic<GenericArithNode>>();
    set_opcodes<"add-node", AddNode, add_opcode, addf_opcode>();
    set_opcodes<"subtract-node", SubtractNode, sub_opcode, subf_opcode>();
    set_opcodes<"multiply-node", MultiplyNode, mul_opcode, mulf_opcode>();
    set_opcodes<"divide-node", DivideNode, div_opcode, divf_opcode>();

    generate_with<"integer-arith-node", linearize_arithmetic<IntegerArithNode>>();
    set_opcode<"remainder-node", RemainderNode, rem_opcode>();
    set_opcode<"bit-or-node", BitOrNode, or_opcode>();
    set_opcode<"bit-and-node", BitAndNode, and_opcode>();
    set_opcode<"bit-xor-node", BitXorNode, xor_opcode>();
    set_opcode<"bit-sll-node", BitSllNode, sll_opcode>();
    set_opcode<"bit-srl-node", BitSrlNode, srl_opcode>();
    set_opcode<"bit-sra-node", BitSraNode, sra_opcode>();

    // A comparison jumps when it fails, so it has the opposite condition.
    Class<"relational-node", RelationalNode>(reopen).override<test_relation>("boolean-op");
    set_opcodes<"eq-node", EqNode, ne_opcode, fp_ne_opcode>();
    set_opcodes<"ne-node", NeNode, eq_opcode, fp_eq_opcode>();
    set_opcodes<"lt-node", LtNode, ge_opcode, fp_ge_opcode>();
    set_opcodes<"gt-node", GtNode, le_opcode, fp_le_opcode>();
    set_opcodes<"le-node", LeNode, gt_opcode, fp_gt_opcode>();
    set_opcodes<"ge-node", GeNode, lt_opcode, fp_lt_opcode>();

    Class<"eq?-node", IsEqNode>(reopen).override<test_identical>("boolean-op");
    Class<"neq?-node", IsNeqNode>(reopen).override<test_distinct>("boolean-op");
}

}  // namespace vorn
