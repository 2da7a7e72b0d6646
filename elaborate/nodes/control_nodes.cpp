#include "elaborate/nodes/control_nodes.h"

#include "elaborate/nodes/activation.h"
#include "elaborate/nodes/result_types.h"
#include "kernel/buffer.h"
#include "runtime/runtime.h"

namespace vorn {

Any new_cell(Any value) {
    auto* cell = allocate<ValueCell>();
    cell->value = value;
    return cell;
}

// A number takes the type of the block or conditional that yields it, as it does in generated code. A block
// whose type comes from its breaks can also run to its end with something else, which is dropped.
IN_LINE static Any yielded_by(Node* node, Any value) {
    if (value.type == node->type || !is_numeric(node->type)) return value;
    const bool converts = is_numeric(value.type) || node->type == type_of<Word>();
    return any_cast(converts ? value : Any(), node->type);
}

static void init_block(BlockNode* self, BlockEnv* scope) { self->lenv = scope; }

const char* refusal_as_value(Node* node) {
    if (shortcut_of(node) == Shortcut::conditional && static_cast<IfNode*>(node)->if_false == void_node)
        return one_armed_if_value;
    if (!lacks_value(node)) return nullptr;
    return is_a<BlockNode>(node) ? block_without_value : no_values_received;
}

void refuse_as_value(Node* node) { parse_error(node, refusal_as_value(node)); }

// A block's value where it is wanted: its last statement's, or a break's, which must then have one.
static bool block_as_value(BlockNode* self, EnvFrame* frame, CState* control, Any& value) {
    if (lacks_value(self)) refuse_as_value(self);
    self->value_wanted = true;
    if (run_block<Wanted::value>(self, frame, control, value) == Outcome::exit_pending) return false;
    value = yielded_by(self, value);
    return true;
}

IN_LINE static bool evaluate_block(BlockNode* self, EnvFrame* frame, CState* control, Any& value) {
    if (control->wants_value) [[unlikely]]
        return block_as_value(self, frame, control, value);
    if (run_block(self, frame, control, value) == Outcome::exit_pending) return false;
    value = yielded_by(self, value);
    return true;
}

// Out of a block that is a statement, the break runs what it was given for what that does, and leaves with
// nothing.
bool break_without_value(BreakNode* node, EnvFrame* frame, CState* control) {
    if (break_value_wanted(node)) refuse_as_value(node->value);
    Any ignored;
    if (!evaluate<0, Wanted::anything>(node->value, frame, control, ignored)) return false;
    control->value = {};
    return start_exit(control, cstate_break, node->block);
}

static void init_continue(ContinueNode* self, Node* block) { self->block = cast<BlockNode>(block); }

// An exit that stands where a value is wanted gives none, in generated code too.
template <class Exit, bool start(Exit*, EnvFrame*, CState*, Any&)>
static Any run_exit(Exit* self, EnvFrame* frame, CState* control) {
    check_value_given(self, control);
    return run_with<Exit, start>(self, frame, control);
}

static void init_break(BreakNode* self, Node* block, Node* value) {
    self->block = cast<BlockNode>(block);
    self->value = value;
    const bool is_return = self->block->lenv->tag == ":return"_sym;
    if (is_return && shortcut_of(self) == Shortcut::break_exit) self->shortcut = int(Shortcut::return_exit);
    if (Buffer* types = self->block->lenv->ret_types; value && types) types->put(value->type);
}

static void init_unsuited_return(UnsuitedReturnNode* self, Node* block, Node* value) {
    init_break(self, block, value);
}

[[noreturn]] static Any stop_at_unsuited_return(UnsuitedReturnNode* self, EnvFrame*, CState*) {
    ClosureNode* procedure = self->block->lenv->get_containing_closure_node();
    parse_error(self, procedure->wrong_return(self->value ? 1 : 0));
}

static void init_if(IfNode* self, Node* predicate, Node* if_true, Node* if_false) {
    self->predicate = predicate;
    self->if_true = if_true;
    self->if_false = if_false;
    self->type = if_result_type(self, if_true->type, if_false->type);
}

// A conditional's value where it is wanted: that of the branch taken, as a block's last statement gives it.
static bool if_as_value(IfNode* self, EnvFrame* frame, CState* control, Any& value) {
    Node* node = self;
    do {
        if (refusal_as_value(node)) refuse_as_value(node);
        if (!choose_branch(node, frame, control)) return false;
    } while (shortcut_of(node) == Shortcut::conditional && node->type == self->type);
    if (!leave_value(node, frame, control, value)) return false;
    value = yielded_by(self, value);
    return true;
}

// `and`, `or` and `cond` are chains of conditionals, which are followed here as long as their types agree.
static Any run_if(IfNode* self, EnvFrame* frame, CState* control) {
    if (control->wants_value) [[unlikely]]
        return run_with<IfNode, if_as_value>(self, frame, control);
    Node* node = self;
    do {
        if (!choose_branch(node, frame, control)) return {};
    } while (shortcut_of(node) == Shortcut::conditional && node->type == self->type);
    Any value;
    return evaluate<1, Wanted::anything>(node, frame, control, value) ? yielded_by(self, value) : Any();
}

static void init_mv_return(MvReturnNode* self, Node* block, Nodes* values) {
    self->block = cast<BlockNode>(block);
    self->values = values;
}

static void init_unsuited_mv_return(UnsuitedMvReturnNode* self, Node* block, Nodes* values) {
    init_mv_return(self, block, values);
}

[[noreturn]] static Any stop_at_unsuited_mv_return(UnsuitedMvReturnNode* self, EnvFrame*, CState*) {
    ClosureNode* procedure = self->block->lenv->get_containing_closure_node();
    parse_error(self, procedure->wrong_return(self->values->length));
}

static Any run_mv_return(MvReturnNode* self, EnvFrame* frame, CState* control) {
    check_value_given(self, control);
    Vector* values = new_array<Any>(self->values->length);
    for (int i = 0; i < values->length; ++i)
        if (!evaluate(self->values->at(i), frame, control, values->at(i))) return {};
    control->value = values;
    start_exit(control, cstate_break, self->block);
    return {};
}

static void init_mv_set(MvSetNode* self, Array<MvVarNode*>* assigns, Node* call) {
    self->assigns = assigns;
    self->call = call;
}

// An assignment's target is evaluated before its value, and may itself receive several values.
static Any run_mv_set(MvSetNode* self, EnvFrame* frame, CState* control) {
    check_value_given(self, control);
    const Any results = run(self->call, frame, control);
    if (is_leaving(control)) return {};
    Vector* values = results.as<Vector*>();
    for (int i = 0; i < self->assigns->length && !is_leaving(control); ++i) {
        check_index(i, length_of(values));
        with_value(this_thread.mv_hand_over, values->at(i),
                   [&] { run(self->assigns->at(i)->assigner, frame, control); });
    }
    return {};
}

static Any run_mv_var(MvVarNode*, EnvFrame*, CState*) { return this_thread.mv_hand_over; }

static void declare_multiple_value_nodes() {
    Class<"mv-return-node", MvReturnNode, Node>()
        .field("block", &MvReturnNode::block)
        .field("values", &MvReturnNode::values)
        .init<init_mv_return>()
        .override<run_mv_return>("run");
    Class<"unsuited-mv-return-node", UnsuitedMvReturnNode, MvReturnNode>()
        .init<init_unsuited_mv_return>()
        .override<stop_at_unsuited_mv_return>("run");
    Class<"mv-var-node", MvVarNode, Node>()
        .field("bit-offset", &MvVarNode::bit_offset)
        .field("ret-base", &MvVarNode::ret_base)
        .field("assigner", &MvVarNode::assigner)
        .override<run_mv_var>("run")
        .override<do_nothing>("has-source-info?");
    Class<"mv-set-node", MvSetNode, Node>()
        .field("assigns", &MvSetNode::assigns)
        .field("call", &MvSetNode::call)
        .init<init_mv_set>()
        .override<run_mv_set>("run");
    define_constant("mv-var-nodev", type_of<Array<MvVarNode*>*>());
}

void declare_control_nodes() {
    Class<"block-node", BlockNode, Node>()
        .field("lenv", &BlockNode::lenv)
        .field("body", &BlockNode::body)
        .field("cont-label", &BlockNode::cont_label)
        .field("break-label", &BlockNode::break_label)
        .field("value", &BlockNode::value)
        .field("value-wanted?", &BlockNode::value_wanted, BA_PRIVATE)
        .init<init_block>()
        .override<run_with<BlockNode, evaluate_block>>("run")
        .abstract<&BlockNode::check_return>("check-return");
    Class<"continue-node", ContinueNode, Node>()
        .field("block", &ContinueNode::block)
        .init<init_continue>()
        .override<run_exit<ContinueNode, start_continue>>("run");
    Class<"break-node", BreakNode, Node>()
        .field("block", &BreakNode::block)
        .field("value", &BreakNode::value)
        .init<init_break>()
        .override<run_exit<BreakNode, start_break<0>>>("run");
    Class<"unsuited-return-node", UnsuitedReturnNode, BreakNode>()
        .init<init_unsuited_return>()
        .override<stop_at_unsuited_return>("run");
    Class<"if-node", IfNode, Node>()
        .field("predicate", &IfNode::predicate)
        .field("true", &IfNode::if_true)
        .field("false", &IfNode::if_false)
        .init<init_if>()
        .override<run_if>("run");
    declare_multiple_value_nodes();

    set_shortcut<ContinueNode>(Shortcut::continue_exit);
    set_shortcut<BreakNode>(Shortcut::break_exit);
    set_shortcut<IfNode>(Shortcut::conditional);
}

}  // namespace vorn
