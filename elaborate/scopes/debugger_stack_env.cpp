// The scope in which the debugger compiles an expression against a native frame.
#include "elaborate/nodes/reference_nodes.h"
#include "elaborate/scopes/compile_errors.h"
#include "elaborate/scopes/debug_records.h"
#include "elaborate/scopes/env.h"
#include "runtime/runtime.h"

namespace vorn {

static void init(DebuggerStackEnv* self, Env* parent) { self->next = parent; }

static void add_var(DebuggerStackEnv* self, LocalVarInfo* info) {
    info->next = std::exchange(self->locals, info);
}

static LocalVarInfo* get_var(DebuggerStackEnv* self, Symbol* name) {
    for (LocalVarInfo* info : chain(self->locals))
        if (info->name == name) return info;
    return nullptr;
}

// Compiling any form asks these two whether its head is syntax.
static Binding* find_binding(DebuggerStackEnv* self, Symbol* name) { return self->next->get_binding(name); }

static Binding* get_compile_time_value(DebuggerStackEnv* self, Symbol* name, FeState* state) {
    return self->next->get_compile_time_value(name, state);
}

static Node* make_reference_node(DebuggerStackEnv* self, Symbol* name, int depth, FeState* state) {
    if (LocalVarInfo* info = self->get_var(name)) return make<DebuggerStackReferenceNode>(info);
    return self->next->make_reference_node(name, depth + 1, state);
}

// Compiled code may have copied a variable into a word of its own before it stopped, and would not see a
// change made in its frame.
static Node* make_assign_node(DebuggerStackEnv* self, Symbol* name, Node* value, int depth) {
    if (self->get_var(name))
        parse_error(nullptr, name, " is in a compiled frame, which can be read but not set");
    return self->next->make_assign_node(name, value, depth + 1);
}

void declare_debugger_stack_env() {
    Class<"DebuggerStackEnv", DebuggerStackEnv, Env>()
        .field("locals", &DebuggerStackEnv::locals)
        .init<init>()
        .override<find_binding>("get-binding")
        .override<get_compile_time_value>("get-compile-time-value")
        .override<make_reference_node>("make-reference-node")
        .override<make_assign_node>("make-assign-node")
        .method<&DebuggerStackEnv::add_var, add_var>("add-var")
        .method<&DebuggerStackEnv::get_var, get_var>("get-var");
}

}  // namespace vorn
