// The arithmetic, bit and relational operators.
//
// At the head of a form an operator becomes a node if the types of its operands are known, and otherwise a
// call of the procedure that does the same to any values. Elsewhere its name stands for that procedure.
#include "elaborate/nodes/arithmetic_nodes.h"
#include "elaborate/nodes/result_types.h"
#include "elaborate/syntax/calls.h"
#include "elaborate/syntax/support.h"
#include "kernel/any_ops.h"

namespace vorn {

// The operator as a program writes it, which the run-time checks of untyped operands name too.
static const char* integer_operator_name(Type* node_class) {
    const std::pair<Type*, const char*> names[] = {
        {type_of<RemainderNode*>(), "%"},    {type_of<BitAndNode*>(), "bit-and"},
        {type_of<BitOrNode*>(), "bit-or"},   {type_of<BitXorNode*>(), "bit-xor"},
        {type_of<BitSllNode*>(), "bit-sll"}, {type_of<BitSrlNode*>(), "bit-srl"},
        {type_of<BitSraNode*>(), "bit-sra"}};
    for (auto [type, name] : names)
        if (type == node_class) return name;
    return "An integer operator";
}

// `Family` is the base that the node's class shares with its kind.
template <class Family>
static Node* compile_operation(Type* node_class, Node* left, Node* right) {
    constexpr bool is_relation = std::is_same_v<Family, RelationalNode>;
    Symbol* general = cast<Family>(node_class->prototype())->any_arith_name();
    if (is_dynamic(left) || is_dynamic(right))
        return system_call(is_relation ? "dynamic-relop"_sym : "dynamic-binop"_sym,
                           {get_system_proc(general), left, right});

    Type* type =
        std::is_same_v<Family, IntegerArithNode>
            ? integer_arith_result_type(left, left->type, right->type, integer_operator_name(node_class))
            : generic_arith_result_type(left, left->type, right->type, true);
    if (is_any(type)) return system_call(general, {left, right});

    auto* node = from_word<Family*>(default_make_instance(nullptr, node_class));
    node->left = left;
    node->right = right;
    node->type = is_relation ? type_of<int>() : type;
    if constexpr (is_relation) node->op_type = computation_type(type, left->type, right->type);
    return node;
}

// Operands associate to the left, and a lone one comes after the default: {- x} is {- 0 x}.
static Node* nary_to_binary_op(Proc<Node*(Type*, Node*, Node*)>* combine, Type* node_class,
                               int default_operand, Form* form, Env* env, FeState* state) {
    const auto make_default = [&] { return placed(make<LiteralNode>(default_operand), form); };
    if (is_exhausted(form)) return make_default();
    Node* result = get_next_node(form, env, state);
    if (is_exhausted(form)) return (*combine)(node_class, make_default(), result);

    while (true) {
        result = (*combine)(node_class, result, get_next_node(form, env, state));
        if (is_exhausted(form)) return result;
        placed(result, form);
    }
}

template <class Operator>
using FamilyOf = std::conditional_t<
    std::is_base_of_v<RelationalNode, Operator>, RelationalNode,
    std::conditional_t<std::is_base_of_v<IntegerArithNode, Operator>, IntegerArithNode, GenericArithNode>>;

template <class Operator, int default_operand>
static Node* compile_nary(Form* form, Env* env, FeState* state) {
    return nary_to_binary_op(closure<compile_operation<FamilyOf<Operator>>>(), type_of<Operator*>(),
                             default_operand, form, env, state);
}

template <class Operator>
static Node* compile_binary(Form* form, Env* env, FeState* state) {
    Node* left = get_next_node(form, env, state);
    return compile_operation<FamilyOf<Operator>>(type_of<Operator*>(), left, get_last_node(form, env, state));
}

void declare_arithmetic() {
    define<nary_to_binary_op>("nary->binary-op");
    define<compile_operation<GenericArithNode>>("compile-generic-arith");
    define<compile_operation<IntegerArithNode>>("compile-integer-arith");
    define<compile_operation<RelationalNode>>("compile-relop");

    define_special_form<compile_nary<AddNode, 0>>("+", "compile-add", closure<add_any>());
    define_special_form<compile_nary<SubtractNode, 0>>("-", "compile-sub", closure<sub_any>());
    define_special_form<compile_nary<MultiplyNode, 1>>("*", "compile-mul", closure<mul_any>());
    define_special_form<compile_binary<DivideNode>>("/", "compile-div", closure<div_any>());
    define_special_form<compile_binary<RemainderNode>>("%", "compile-remainder", closure<rem_any>());
    define_special_form<compile_nary<BitAndNode, 1>>("bit-and", "compile-bit-and", closure<and_any>());
    define_special_form<compile_nary<BitOrNode, 0>>("bit-or", "compile-bit-or", closure<or_any>());
    define_special_form<compile_binary<BitXorNode>>("bit-xor", "compile-bit-xor", closure<xor_any>());
    define_special_form<compile_binary<BitSllNode>>("bit-sll", "compile-bit-sll", closure<sll_any>());
    define_special_form<compile_binary<BitSrlNode>>("bit-srl", "compile-bit-srl", closure<srl_any>());
    define_special_form<compile_binary<BitSraNode>>("bit-sra", "compile-bit-sra", closure<sra_any>());
    define_special_form<compile_binary<EqNode>>("=", "compile-eq", closure<eq_any>());
    define_special_form<compile_binary<NeNode>>("!=", "compile-ne", closure<ne_any>());
    define_special_form<compile_binary<LtNode>>("<", "compile-lt", closure<lt_any>());
    define_special_form<compile_binary<GtNode>>(">", "compile-gt", closure<gt_any>());
    define_special_form<compile_binary<LeNode>>("<=", "compile-le", closure<le_any>());
    define_special_form<compile_binary<GeNode>>(">=", "compile-ge", closure<ge_any>());
}

}  // namespace vorn
