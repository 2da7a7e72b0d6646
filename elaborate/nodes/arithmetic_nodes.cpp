#include "elaborate/nodes/arithmetic_nodes.h"

#include "elaborate/nodes/evaluate.h"
#include "elaborate/scopes/env.h"
#include "kernel/buffer.h"
#include "kernel/invoke.h"
#include "runtime/runtime.h"

namespace vorn {

using DynamicOperator = Any (*)(Any left, Any right);

constexpr int first_operator = static_cast<int>(Shortcut::add);
constexpr int operator_count = static_cast<int>(Shortcut::greater_or_equal) - first_operator + 1;

static DynamicOperator dynamic_operators[operator_count];

static Any apply_dynamic_procedure(Node* node, Any left, Any right) {
    if (node->shortcut >= first_operator)
        return dynamic_operators[node->shortcut - first_operator](left, right);

    // An instance of a subclass.
    Symbol* name = runtime_invoke_method(class_of(node), "any-arith-name"_sym, node).as<Symbol*>();
    return call(vorn_env->get_binding(name)->value(), left, right);
}

// The dynamic procedures answer ints and floats for what the compiler typed as chars or words, so the value
// takes the node's type again, as it has in compiled code: a word computed in floats is truncated to one.
Any apply_dynamic_operator(Node* node, Any left, Any right) {
    blame(node);
    Any result = apply_dynamic_procedure(node, left, right);
    if (node->type == type_of<char>() || node->type == type_of<Word>())
        result = {node->type, result.is<float>() ? to_word(float_to_int(result.value)) : result.value};
    return result;
}

// The three families of operators keep their operands in the same place.
static bool is_operator(Node* node) { return shortcut_of(node) >= Shortcut::add; }
static GenericArithNode* operands_of(Node* node) { return reinterpret_cast<GenericArithNode*>(node); }

// {+ a b c ...} is a chain of operators down their left operands, one to an operand. Evaluated as nested
// calls it takes stack in proportion to its length, so once little stack is left what remains of a chain is
// computed from its far end in a loop, as generated code computes it.
static Any run_chain(Node* self, EnvFrame* frame, CState* control) {
    Buffer* chain = get_buffer();
    Node* node = self;
    for (; is_operator(node); node = operands_of(node)->left) chain->put(node);
    Any value;
    if (!evaluate(node, frame, control, value)) return {};
    for (int i = chain->len - 1; i >= 0; --i) {
        node = chain->aref(i).as<Node*>();
        Any right;
        if (!evaluate(operands_of(node)->right, frame, control, right)) return {};
        blame(node);
        value = apply_operator(node, value, right);
    }
    chain->Recycle();
    return value;
}

template <class Family>
static Any run_operator(Family* self, EnvFrame* frame, CState* control) {
    if (has_little_stack_left()) [[unlikely]]
        return run_chain(self, frame, control);
    return run_with<Node, evaluate_operator<1>>(self, frame, control);
}

template <Name name>
static Symbol* answer_name(Node*) {
    return operator""_sym<name>();
}

template <class Identity>
static void init_identity_test(Identity* self, Node* left, Node* right) {
    self->left = left;
    self->right = right;
    self->type = type_of<int>();
}

template <class Identity, bool answer_if_same>
static Any run_identity_test(Identity* self, EnvFrame* frame, CState* control) {
    Any left, right;
    if (!evaluate(self->left, frame, control, left) || !evaluate(self->right, frame, control, right))
        return {};
    return (left == right) == answer_if_same;
}

template <Name class_name, class Operator, class Family, Name procedure_name, auto procedure>
static void declare_operator(Shortcut kind) {
    Class<class_name, Operator, Family>()
        .template override<run_operator<Family>>("run")
        .template override<answer_name<procedure_name>>("any-arith-name");
    set_shortcut<Operator>(kind);
    dynamic_operators[static_cast<int>(kind) - first_operator] = [](Any a, Any b) -> Any {
        return procedure(a, b);
    };
}

static void declare_generic_arithmetic() {
    using Family = GenericArithNode;
    Class<"generic-arith-node", Family, Node>()
        .field("left", &Family::left)
        .field("right", &Family::right)
        .abstract<&Family::any_arith_name>("any-arith-name")
        .abstract<&Family::integer_opcode>("integer-opcode")
        .abstract<&Family::fp_opcode>("fp-opcode");
    declare_operator<"add-node", AddNode, Family, "add-any", add_any>(Shortcut::add);
    declare_operator<"subtract-node", SubtractNode, Family, "sub-any", sub_any>(Shortcut::subtract);
    declare_operator<"multiply-node", MultiplyNode, Family, "mul-any", mul_any>(Shortcut::multiply);
    declare_operator<"divide-node", DivideNode, Family, "div-any", div_any>(Shortcut::divide);
}

static void declare_integer_arithmetic() {
    using Family = IntegerArithNode;
    Class<"integer-arith-node", Family, Node>()
        .field("left", &Family::left)
        .field("right", &Family::right)
        .abstract<&Family::any_arith_name>("any-arith-name")
        .abstract<&Family::integer_opcode>("integer-opcode");
    declare_operator<"remainder-node", RemainderNode, Family, "rem-any", rem_any>(Shortcut::remainder);
    declare_operator<"bit-or-node", BitOrNode, Family, "or-any", or_any>(Shortcut::bit_or);
    declare_operator<"bit-and-node", BitAndNode, Family, "and-any", and_any>(Shortcut::bit_and);
    declare_operator<"bit-xor-node", BitXorNode, Family, "xor-any", xor_any>(Shortcut::bit_xor);
    declare_operator<"bit-sll-node", BitSllNode, Family, "sll-any", sll_any>(Shortcut::shift_left);
    declare_operator<"bit-srl-node", BitSrlNode, Family, "srl-any", srl_any>(Shortcut::shift_right);
    declare_operator<"bit-sra-node", BitSraNode, Family, "sra-any", sra_any>(Shortcut::shift_right_signed);
}

static void declare_comparisons() {
    using Family = RelationalNode;
    Class<"relational-node", Family, PredicateNode>()
        .field("left", &Family::left)
        .field("right", &Family::right)
        .field("op-type", &Family::op_type)
        .abstract<&Family::any_arith_name>("any-arith-name")
        .abstract<&Family::integer_opcode>("integer-opcode")
        .abstract<&Family::fp_opcode>("fp-opcode");
    declare_operator<"eq-node", EqNode, Family, "eq-any", eq_any>(Shortcut::equal);
    declare_operator<"ne-node", NeNode, Family, "ne-any", ne_any>(Shortcut::not_equal);
    declare_operator<"lt-node", LtNode, Family, "lt-any", lt_any>(Shortcut::less);
    declare_operator<"gt-node", GtNode, Family, "gt-any", gt_any>(Shortcut::greater);
    declare_operator<"le-node", LeNode, Family, "le-any", le_any>(Shortcut::less_or_equal);
    declare_operator<"ge-node", GeNode, Family, "ge-any", ge_any>(Shortcut::greater_or_equal);
}

template <Name class_name, class Identity, bool answer_if_same>
static void declare_identity_test() {
    Class<class_name, Identity, PredicateNode>()
        .field("left", &Identity::left)
        .field("right", &Identity::right)
        .template init<init_identity_test<Identity>>()
        .template override<run_identity_test<Identity, answer_if_same>>("run");
}

void declare_arithmetic_nodes() {
    declare_generic_arithmetic();
    declare_integer_arithmetic();
    declare_comparisons();
    declare_identity_test<"eq?-node", IsEqNode, true>();
    declare_identity_test<"neq?-node", IsNeqNode, false>();
}

}  // namespace vorn
