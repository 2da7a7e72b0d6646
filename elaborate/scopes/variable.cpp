#include "elaborate/scopes/variable.h"

#include "runtime/runtime.h"

namespace vorn {

static void init_variable(Variable* self, Symbol* name, Type* type, Any initial_value) {
    self->Binding::init(name, type, initial_value);
}

static void init_captured_variable(HeapClosureVar* self, Variable* variable) {
    self->Variable::init(variable->name, variable->type, Any());
    self->real_var = variable;
}

static void init_cell(ValueCell* self, Any value) { self->value = value; }

void declare_variables() {
    Class<"Variable", Variable, Binding>()
        .field("location", &Variable::location)
        .bit("assigned?", BIT(assigned))
        .bit("closed-over?", BIT(closed_over))
        .init<init_variable>();
    Class<"HeapClosureVar", HeapClosureVar, Variable>()
        .field("real-var", &HeapClosureVar::real_var)
        .field("closure-env-offset", &HeapClosureVar::closure_env_offset)
        .init<init_captured_variable>();
    Class<"ValueCell", ValueCell>().field("value", &ValueCell::value).init<init_cell>();
}

}  // namespace vorn
