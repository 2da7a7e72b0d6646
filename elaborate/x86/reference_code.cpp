// Code for literals, and for reading and assigning variables.
#include "elaborate/nodes/reference_nodes.h"
#include "elaborate/scopes/compile_errors.h"
#include "elaborate/scopes/env.h"
#include "elaborate/scopes/fe_state.h"
#include "elaborate/x86/debug_info.h"
#include "elaborate/x86/linearize.h"
#include "runtime/runtime.h"

namespace vorn {

static Operand* linearize_literal(LiteralNode* self, ProcState* ps, int cont) {
    if (cont == no_cont) return nullptr;
    const Any value = self->value;
    if (value.is_void()) return zero_operand;
    if (is_numeric(self->type) && self->type != type_of<float>()) return immediate(ps, value.as<int>());
    return convert(self, ps, constant_operand(ps, value), nullptr, value.type, self->type);
}

// Local variables. Only compiled code ever sees their cells, so a typed value simply takes a cell's first
// word.

void place_variable(ProcState* ps, Variable* variable, Operand* home) {
    variable->location = home;
    ps->debug_info->env->locals->boxed = variable->is_boxed();
}

void box_if_shared(ProcState* ps, Variable* variable) {
    if (!variable->is_boxed()) return;
    Operand* cell = allocate_instance(ps, type_of<ValueCell*>());
    store_variable(ps, variable->location, cell, 0, variable->type);
    ps->add<MoveInst>(cell, variable->location);
}

Operand* assign_local(ProcState* ps, Variable* variable, Node* value) {
    if (variable->is_boxed()) {
        Operand* converted = value_kept_as(ps, value, variable->type);
        store_variable(ps, converted, variable->location, 0, variable->type);
        return converted;
    }
    value_kept_as(ps, value, variable->type, variable->location);
    ++ps->assignments;
    return variable->location;
}

static Operand* linearize_reference(ReferenceNode* self, ProcState* ps, int cont) {
    if (cont == no_cont) return nullptr;
    Variable* variable = self->b;
    return variable->is_boxed() ? load_variable(ps, variable->location, 0, variable->type)
                                : variable->location;
}

static Operand* linearize_assign(AssignNode* self, ProcState* ps, int cont) {
    Operand* value = assign_local(ps, self->b, self->value);
    return cont == normal_cont ? value : nullptr;
}

static Operand* linearize_keyword_supplied(KeywordSuppliedNode* self, ProcState* ps, int cont) {
    if (cont == no_cont) return nullptr;
    auto* argument = try_cast<ArgIn>(self->b->location);
    if (!argument) parse_error(self, self->b->name, " is not an argument");
    return ps->scratch<ArgIn>(argument->number + words_of(self->b->type));
}

// Captured variables.

static Operand* heap_frame_at(ProcState* ps, int depth) {
    Operand* frame = ps->envp;
    for (; depth > 0; --depth) frame = load_variable(ps, frame, heap_frame_link_offset, type_of<Object*>());
    return frame;
}

static Operand* captured_cell(ProcState* ps, int depth, HeapClosureVar* variable) {
    return load_variable(ps, heap_frame_at(ps, depth), variable->closure_env_offset, type_of<ValueCell*>());
}

static Operand* linearize_closure_reference(ClosureReferenceNode* self, ProcState* ps, int) {
    HeapClosureVar* variable = self->b;
    if (variable->real_var->is_boxed())
        return load_variable(ps, captured_cell(ps, self->depth, variable), 0, variable->type);
    return load_variable(ps, heap_frame_at(ps, self->depth), variable->closure_env_offset, variable->type);
}

static Operand* linearize_closure_assign(ClosureAssignNode* self, ProcState* ps, int) {
    Operand* value = value_kept_as(ps, self->value, self->b->type);
    store_variable(ps, value, captured_cell(ps, self->depth, self->b), 0, self->b->type);
    return value;
}

// Globals.

static int value_offset_in(Binding* global) {
    return is_any(global->type) ? binding_value_offset : binding_value_value_offset;
}

// The closure that a constant will always hold, if it exists yet. That of a deferred definition is made empty
// when the name is declared, and filled later.
static Any constant_procedure(Binding* global) {
    if (!global->constant || !type_as<ProcType>(global->type)) return {};
    auto* definition = global->initial_value.try_as<TopLevelDef*>();
    return definition ? definition->cl : global->value();
}

static Operand* linearize_static_reference(StaticReferenceNode* self, ProcState* ps, int cont) {
    if (cont == no_cont) return nullptr;
    Binding* global = self->b;
    if (const Any procedure = constant_procedure(global); !procedure.is_void())
        return constant_operand(ps, procedure, global->name);
    Operand* value =
        load_variable(ps, constant_operand(ps, global, global->name), value_offset_in(global), global->type);
    // A constant takes the type of its initializer, which may have referred to it while it was still `any`.
    return convert(self, ps, value, nullptr, global->type, self->type);
}

static Operand* linearize_static_assign(StaticAssignNode* self, ProcState* ps, int cont) {
    Binding* global = self->b;
    Operand* binding = constant_operand(ps, global, global->name);
    Operand* value = value_kept_as(ps, self->value, global->type);
    store_variable(ps, value, binding, value_offset_in(global), global->type);
    return cont == normal_cont ? value : nullptr;
}

void declare_reference_code() {
    generate_with<"literal-node", linearize_literal>();
    generate_with<"reference-node", linearize_reference>();
    generate_with<"assign-node", linearize_assign>();
    generate_with<"keyword-supplied?-node", linearize_keyword_supplied>();
    generate_with<"closure-reference-node", linearize_closure_reference>();
    generate_with<"closure-assign-node", linearize_closure_assign>();
    generate_with<"static-reference-node", linearize_static_reference>();
    generate_with<"static-assign-node", linearize_static_assign>();
}

}  // namespace vorn
