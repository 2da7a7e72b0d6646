// `if`, and the operators that compare a value, convert it, or ask what it is.
#include "elaborate/nodes/arithmetic_nodes.h"
#include "elaborate/nodes/control_nodes.h"
#include "elaborate/nodes/type_nodes.h"
#include "elaborate/syntax/calls.h"
#include "elaborate/syntax/support.h"
#include "kernel/access.h"

namespace vorn {

// Each part is compiled as soon as it is read: a name is placed on the line where the form stands, and
// reading the next part can take the form on to a later line.
static Node* compile_if(Form* form, Env* env, FeState* state) {
    const Any test = pop(form);
    if (test.is_void()) parse_error(form, "Bad if expr");
    Node* predicate = compile(test, env, state);
    const Any consequent = pop(form);
    if (consequent.is_void()) parse_error(form, "Bad if expr");
    Node* if_true = compile(consequent, env, state);
    const Any alternative = pop(form);
    if (!is_exhausted(form)) parse_error(form, "Bad if expr");
    Node* if_false = alternative.is_void() ? void_node : compile(alternative, env, state);
    if (is_dynamic(predicate)) return system_call("dynamic-if"_sym, {predicate, if_true, if_false});
    if (!is_any(predicate->type) && !is_numeric(predicate->type))
        parse_error(predicate, "if predicate has bad type");
    return make<IfNode>(predicate, if_true, if_false);
}

template <class Operator>
static Node* compile_unary(Form* form, Env* env, FeState* state) {
    return make<Operator>(get_last_node(form, env, state));
}

template <class Operator>
static Node* compile_binary(Form* form, Env* env, FeState* state) {
    Node* left = get_next_node(form, env, state);
    return make<Operator>(left, get_last_node(form, env, state));
}

static Node* compile_type_operand(Form* form, Env* env, FeState* state, const char* complaint) {
    Node* operand = get_next_node(form, env, state);
    const bool may_be_type = is_any(operand->type) || is_subclass_of(operand->type, type_of<Type*>());
    if (!may_be_type) parse_error(operand->source ? Any(operand) : Any(form), complaint);
    return operand;
}

static Node* compile_isa(Form* form, Env* env, FeState* state) {
    Node* type = compile_type_operand(form, env, state, "argument to isa is not a type");
    return make<IsaNode>(type, get_last_node(form, env, state));
}

static Node* compile_cast(Form* form, Env* env, FeState* state) {
    Node* type = compile_type_operand(form, env, state, "casting to non-type");
    return make<CastNode>(get_last_node(form, env, state), type);
}

static Node* compile_infix_colon(Form* form, Env*, FeState*) { parse_error(form, "Obsolete cast syntax"); }

static Node* compile_keyword_supplied(Form* form, Env* env, FeState*) {
    const Any datum = pop(form);
    auto* name = datum.try_as<Symbol*>();
    if (!name) parse_error(form, "Invalid keyword name ", datum);

    for (int depth = 0; is_a<BlockEnv>(env) || class_of(env) == type_of<ClosedEnv*>();
         env = env->next, ++depth) {
        Binding* variable = cast<ClosedEnv>(env)->get_binding_1(name);
        if (!variable) continue;
        const bool is_keyword = !is_a<BlockEnv>(env) && !variable->initial_value.is_void();
        if (!is_keyword) parse_error(form, "Invalid keyword name ", name);
        return make<KeywordSuppliedNode>(depth, cast<Variable>(variable));
    }
    parse_error(form, "keyword name not in block scope ", name);
}

void declare_predicates() {
    define_special_form<compile_if>("if", "compile-if");
    define_special_form<compile_binary<IsEqNode>>("eq?", "compile-eq?");
    define_special_form<compile_binary<IsNeqNode>>("neq?", "compile-neq?");
    define_special_form<compile_isa>("isa", "compile-isa");
    define_special_form<compile_cast>("cast", "compile-cast");
    define_special_form<compile_infix_colon>(":TYPE", "compile-infix-colon");
    define_special_form<compile_unary<TypeofNode>>("typeof", "compile-typeof");
    define_special_form<compile_unary<ValueofNode>>("valueof", "compile-valueof");
    define_special_form<compile_unary<IsVoidNode>>("void?", "compile-void?");
    define_special_form<compile_unary<WordDerefNode>>("word-deref", "compile-word-deref");
    define_special_form<compile_keyword_supplied>("keyword-supplied?", "compile-keyword-supplied?");
}

}  // namespace vorn
