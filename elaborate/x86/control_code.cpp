// Code for blocks and the exits from them, conditionals, and several values.
#include "elaborate/nodes/closure_node.h"
#include "elaborate/nodes/control_nodes.h"
#include "elaborate/nodes/reference_nodes.h"
#include "elaborate/scopes/compile_errors.h"
#include "elaborate/scopes/env.h"
#include "elaborate/x86/linearize.h"
#include "runtime/runtime.h"

namespace vorn {

static Types* result_types(ProcState* ps) { return ps->node->sig->ret_types; }

// A statement that is to give a block or a conditional its value. If it has none that will do, the result is
// zero or void; if it jumps, it does not get that far.
static void leave_value_in(Operand* result, Type* type, Node* statement, ProcState* ps) {
    if (statement->type && can_convert(statement->type, type)) {
        value_as(ps, statement, type, result);
    } else {
        linearize(statement, ps, no_cont);
        generate_move(ps, zero_operand, result, type);
    }
}

static void initialize_variables(BlockNode* block, ProcState* ps) {
    for (Variable* variable : variables_of(block->lenv)) {
        place_variable(ps, variable, ps->new_local(variable));
        if (auto* initializer = variable->initial_value.try_as<Node*>())
            value_kept_as(ps, initializer, variable->type, variable->location);
        else
            generate_move(ps, zero_operand, variable->location, variable->type);
        box_if_shared(ps, variable);
    }
}

static void continue_here(BlockNode* block, ProcState* ps) {
    block->cont_label = ps->scratch<LabelInst>();
    ps->put(block->cont_label);
}

static Operand* linearize_block(BlockNode* self, ProcState* ps, int cont) {
    if (cont == normal_cont && !self->type) parse_error(self, block_without_value);
    self->value = cont == normal_cont ? ps->new_temp(self->type) : nullptr;
    self->break_label = ps->scratch<LabelInst>();

    // An initializer can aim at its own block. Continuing from one starts the variables again.
    continue_here(self, ps);
    initialize_variables(self, ps);
    continue_here(self, ps);

    int remaining = self->body->length;
    for (Node* statement : *self->body) {
        if (--remaining > 0)
            linearize(statement, ps, no_cont);
        else if (self->value)
            leave_value_in(self->value, self->type, statement, ps);
        else
            linearize(statement, ps, cont);
    }
    self->check_return(ps);
    ps->put(self->break_label);
    return self->value;
}

static void error_no_value_returned(Text* procedure) { error(procedure, " ended without return"); }

// What happens when control falls off the end of a procedure.
static void check_return(BlockNode* self, ProcState* ps) {
    Types* results = result_types(ps);
    if (self != ps->node->body || results->length == 0) return;
    if (results->length == 1 && is_any(results->at(0)))
        store_variable(ps, zero_operand, ps->retvalue_arg, 0, type_of<Any>());
    else
        call_routine<error_no_value_returned>(ps, {constant_operand(ps, procedure_in_words(ps->node))});
}

static Operand* linearize_continue(ContinueNode* self, ProcState* ps, int) {
    ps->add<GotoInst>(self->block->cont_label);
    return nullptr;
}

static void deliver_to_caller(BreakNode* exit, ProcState* ps) {
    if (const char* complaint = ps->node->wrong_return(exit->value ? 1 : 0)) parse_error(exit, complaint);
    Types* results = result_types(ps);
    if (results->length == 0) return;

    Type* type = results->at(0);
    if (is_any(type)) {
        store_variable(ps, exit->value ? value_as(ps, exit->value, type) : zero_operand, ps->retvalue_arg, 0,
                       type);
    } else {
        value_kept_as(ps, exit->value, type, return_register);
    }
}

// A block that is a statement drops the value that it is left with, as any statement does.
static void deliver_to_block(BreakNode* exit, ProcState* ps) {
    BlockNode* block = exit->block;
    if (!exit->value && block->value) parse_error(exit, "Block expecting return value");
    if (!exit->value) return;
    if (block->value)
        value_as(ps, exit->value, block->type, block->value);
    else
        linearize(exit->value, ps, no_cont);
}

static Operand* linearize_break(BreakNode* self, ProcState* ps, int) {
    if (self->block == ps->node->body)
        deliver_to_caller(self, ps);
    else
        deliver_to_block(self, ps);
    ps->add<GotoInst>(self->block->break_label);
    return nullptr;
}

static Operand* linearize_mv_return(MvReturnNode* self, ProcState* ps, int) {
    if (const char* complaint = ps->node->wrong_return(self->values->length)) parse_error(self, complaint);
    Types* results = result_types(ps);
    int bit_offset = 0;
    for (int i = 0; i < results->length; ++i) {
        Type* type = results->at(i);
        store_variable(ps, value_kept_as(ps, self->values->at(i), type), ps->retvalue_arg, bit_offset, type);
        bit_offset += words_of(type) * word_bits;
    }
    ps->add<MoveInst>(ps->retvalue_arg, return_register);
    ps->add<GotoInst>(self->block->break_label);
    return nullptr;
}

static Operand* linearize_mv_set(MvSetNode* self, ProcState* ps, int) {
    linearize(self->call, ps, no_cont);
    Operand* results = take_result(ps, type_of<Word>());
    for (MvVarNode* target : *self->assigns) {
        target->ret_base = results;
        linearize(target->assigner, ps, no_cont);
    }
    return nullptr;
}

static Operand* linearize_mv_var(MvVarNode* self, ProcState* ps, int) {
    return load_variable(ps, self->ret_base, self->bit_offset, self->type);
}

// Anything is true whose value word is not zero.
static void jump_unless(ProcState* ps, Node* predicate, LabelInst* if_false) {
    if (predicate->boolean_op(ps, if_false)) return;
    Operand* value = value_of(ps, predicate);
    jump_if(ps, is_any(predicate->type) ? value->paired_any() : value, eq_opcode, zero_operand, if_false);
}

static Operand* linearize_if(IfNode* self, ProcState* ps, int cont) {
    const auto test = [&](LabelInst* if_false) { jump_unless(ps, self->predicate, if_false); };
    const bool is_one_armed = self->if_false == void_node;

    if (cont == normal_cont) {
        if (is_one_armed) parse_error(self, one_armed_if_value);
        if (!self->type) return nullptr;
        Operand* result = ps->new_temp(self->type);
        choose(
            ps, test, [&] { leave_value_in(result, self->type, self->if_true, ps); },
            [&] { leave_value_in(result, self->type, self->if_false, ps); });
        return result;
    }

    if (is_one_armed) {
        auto* end = ps->scratch<LabelInst>();
        test(end);
        linearize(void_node, ps, cont);  // emits nothing, but refuses to end a procedure that owes a value
        linearize(self->if_true, ps, cont);
        ps->put(end);
    } else {
        choose(
            ps, test, [&] { linearize(self->if_true, ps, cont); },
            [&] { linearize(self->if_false, ps, cont); });
    }
    return nullptr;
}

static Operand* linearize_predicate(PredicateNode* self, ProcState* ps, int cont) {
    if (cont == no_cont) {
        auto* after = ps->scratch<LabelInst>();
        self->boolean_op(ps, after);
        ps->put(after);
        return nullptr;
    }
    Operand* truth = ps->new_temp(type_of<int>());
    choose(
        ps, [&](LabelInst* if_false) { self->boolean_op(ps, if_false); },
        [&] { ps->add<MoveInst>(one_operand, truth); }, [&] { ps->add<MoveInst>(zero_operand, truth); });
    return truth;
}

void declare_control_code() {
    Class<"block-node", BlockNode>(reopen)
        .override<linearize_block>("linearize")
        .override<check_return>("check-return");
    generate_with<"continue-node", linearize_continue>();
    generate_with<"break-node", linearize_break>();
    generate_with<"mv-return-node", linearize_mv_return>();
    generate_with<"mv-set-node", linearize_mv_set>();
    generate_with<"mv-var-node", linearize_mv_var>();
    generate_with<"if-node", linearize_if>();
    generate_with<"predicate-node", linearize_predicate>();
}

}  // namespace vorn
