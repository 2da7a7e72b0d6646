// How a node evaluates its children.
//
// Most of a tree walker's time goes into calls and returns, so the commonest nodes are evaluated in line,
// `reach` levels deep, and only what lies deeper is called through its method. Their own `run` methods are
// these same functions with a longer reach: each kind's meaning is written once.
//
// All of them answer false when an exit is pending, and the caller must then return without using the value.
//
// Where a value is wanted, a node that has none is refused when it runs, with what generated code is refused
// with when it is made: a call with no result or several, a `try`, a block that yields nothing, a one-armed
// conditional. A statement, and what is left to be a block's or a conditional's value, may have none. The
// control record tells the `run` method which it is, for a test at every place that evaluates in line would
// slow them all down.
#pragma once

#include "elaborate/nodes/access_nodes.h"
#include "elaborate/nodes/arithmetic_nodes.h"
#include "elaborate/nodes/operators.h"
#include "elaborate/nodes/reference_nodes.h"
#include "elaborate/scopes/compile_errors.h"
#include "elaborate/scopes/env_frame.h"
#include "elaborate/scopes/fe_state.h"

namespace vorn {

// `as_told`: as the control record already says.
enum class Wanted { value, anything, as_told };

template <int reach = 0, Wanted wanted = Wanted::value>
IN_LINE bool evaluate(Node* node, EnvFrame* frame, CState* control, Any& value);

// The `run` method of a node that one of these functions evaluates.
template <class NodeClass, bool evaluator(NodeClass*, EnvFrame*, CState*, Any&)>
IN_LINE Any run_with(NodeClass* self, EnvFrame* frame, CState* control) {
    Any value;
    return evaluator(self, frame, control, value) ? value : Any();
}

// Makes the node the one that an error is reported at.
IN_LINE void blame(Node* node) { this_thread.running_node = node; }

IN_LINE EnvFrame* outer_frame(EnvFrame* frame, int depth) {
    for (; depth > 0; --depth) frame = frame->enclosing();
    return frame;
}

IN_LINE Any& local_place(Variable* variable, EnvFrame* frame, int depth) {
    return variable->place_in(outer_frame(frame, depth)->slot(variable->offset));
}

// Checked, because the debugger can name a variable that the closure had not captured when it was made.
IN_LINE Any& captured_place(HeapClosureVar* variable, EnvFrame* frame, int depth) {
    return variable->real_var->place_in(
        outer_frame(nearest_heap_frame(frame), depth)->frame->at(variable->offset));
}

IN_LINE Any global_value(Binding* global) {
    if (global->incomplete) [[unlikely]] {
        if (TopLevelDef* definition = pending_definition(global)) return definition->cl;
    }
    if (is_any(global->type) || !global->type) return global->initial_value;
    return box(global->initial_value.value, global->type);
}

template <int reach>
IN_LINE bool evaluate_operator(Node* node, EnvFrame* frame, CState* control, Any& value) {
    // The three families of operators keep their operands in the same place.
    const auto* operands = reinterpret_cast<GenericArithNode*>(node);
    Any left, right;
    if (!evaluate<reach>(operands->left, frame, control, left)) return false;
    if (!evaluate<reach>(operands->right, frame, control, right)) return false;
    value = apply_operator(node, left, right);
    return true;
}

template <int reach>
IN_LINE bool evaluate_field(GetSlotNode* node, EnvFrame* frame, CState* control, Any& value) {
    Any instance;
    if (!evaluate<reach>(node->inst, frame, control, instance)) return false;
    if (!instance.value) raise_void_reference(node);
    value = load(node->type, unbox(instance, node->inst->type), node->bit_offset);
    return true;
}

template <int reach>
IN_LINE bool evaluate_element(ArefNode* node, EnvFrame* frame, CState* control, Any& value) {
    Any array, position;
    if (!evaluate(node->array, frame, control, array)) return false;
    if (!evaluate<reach>(node->index, frame, control, position)) return false;
    const int index = position.as<int>();
    if (Type* type = element_type_at(array, index)) [[likely]] {
        value = load(type, array.value, element_offset(type, index));
    } else {
        blame(node);
        value = aref_any(array, index);
    }
    return true;
}

template <int reach>
IN_LINE bool assign_element(AsetNode* node, EnvFrame* frame, CState* control, Any& value) {
    Any array, position;
    if (!evaluate(node->array, frame, control, array)) return false;
    if (!evaluate(node->index, frame, control, position)) return false;
    const int index = position.as<int>();
    if (!evaluate<reach>(node->value, frame, control, value)) return false;
    blame(node);
    Type* type = element_type_at(array, index);
    value =
        type ? store(type, array.value, element_offset(type, index), value) : aset_any(array, index, value);
    return true;
}

template <int reach>
IN_LINE bool assign_local(AssignNode* node, EnvFrame* frame, CState* control, Any& value) {
    if (!evaluate<reach>(node->value, frame, control, value)) return false;
    blame(node);
    value = kept_as(value, node->b->type);
    local_place(node->b, frame, node->ldepth) = value;
    return true;
}

template <int reach, Wanted wanted>
IN_LINE bool evaluate(Node* node, EnvFrame* frame, CState* control, Any& value) {
    const Shortcut kind = shortcut_of(node);
    if (kind == Shortcut::local) {
        const auto* reference = static_cast<ReferenceNode*>(node);
        value = local_place(reference->b, frame, reference->ldepth);
        return true;
    }
    if (kind == Shortcut::literal) {
        value = static_cast<LiteralNode*>(node)->value;
        return true;
    }
    if (kind > Shortcut::literal) {
        if constexpr (reach > 0) {
            if (kind >= Shortcut::add) return evaluate_operator<reach - 1>(node, frame, control, value);
            if (kind == Shortcut::field)
                return evaluate_field<0>(static_cast<GetSlotNode*>(node), frame, control, value);
            if (kind == Shortcut::element)
                return evaluate_element<0>(static_cast<ArefNode*>(node), frame, control, value);
        }
        if (kind == Shortcut::global) {
            value = global_value(static_cast<StaticReferenceNode*>(node)->b);
            return true;
        }
        if (kind == Shortcut::captured) {
            const auto* reference = static_cast<ClosureReferenceNode*>(node);
            value = captured_place(reference->b, frame, reference->depth);
            return true;
        }
    }
    blame(node);
    if constexpr (wanted != Wanted::as_told) control->wants_value = wanted == Wanted::value;
    value = node->run(frame, control);
    return control->action == cstate_none;
}

// For nodes that are not worth the code of evaluating in line: the language's `run`.
Any run(Node* node, EnvFrame* frame, CState* control);

inline bool is_leaving(const CState* control) { return control->action != cstate_none; }

}  // namespace vorn
