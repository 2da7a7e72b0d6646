#include "elaborate/x86/proc_state.h"

#include "elaborate/x86/debug_info.h"
#include "elaborate/x86/moves.h"
#include "kernel/contexts.h"
#include "runtime/runtime.h"

namespace vorn {

static void init(ProcState* self, Area* area, FileState* fstate, ClosureNode* node, int top_level) {
    self->area = area;
    self->fstate = fstate;
    self->node = node;
    self->top_level = top_level;
    self->insts = self->last_inst = self->scratch<PrologueInst>(node);
    self->current_line = -1;
    self->debug_info = make_in<DynloadProcDebugInfo>(the_default_area(), node);
}

static void put(ProcState* self, Inst* inst) { self->last_inst = self->last_inst->next = inst; }

template <class Kind>
static Operand* operand_for(ProcState* self, int number, Type* type) {
    if (is_any(type)) return self->scratch<Paired<Kind>>(self->area, number);
    return self->scratch<Kind>(number);
}

static void raise_to(int& count, int needed) {
    if (count < needed) count = needed;
}

static Operand* argout(ProcState* self, int word, Type* type) {
    raise_to(self->out_param_slots, word + words_of(type));
    return operand_for<ArgOut>(self, word, type);
}

static Operand* rest_argout(ProcState* self, int word) {
    raise_to(self->out_rest_slots, word + words_of(type_of<Any>()));
    return operand_for<RestArg>(self, word, type_of<Any>());
}

static Operand* new_temp(ProcState* self, Type* type) {
    const int slot = self->local_slots;
    self->local_slots += words_of(type);
    return operand_for<Local>(self, slot, type);
}

static Operand* new_local(ProcState* self, Binding* variable) {
    self->debug_info->add_local_var_info(variable->name, self->local_slots, LocalVarInfo::local,
                                         variable->type);
    return self->new_temp(variable->type);
}

static Operand* stack_alloc(ProcState* self, int words) {
    const int first = self->stack_alloc_slots;
    self->stack_alloc_slots += words;
    return self->scratch<StackAllocated>(first);
}

static Operand* load_top_level_env(ProcState* self) {
    if (self->top_level) return self->envp;
    return load_variable(self, self->envp, heap_frame_constants_offset, type_of<Type*>());
}

void declare_proc_state() {
    Class<"ProcState", ProcState>()
        .field("local-slots", &ProcState::local_slots)
        .field("out-param-slots", &ProcState::out_param_slots)
        .field("out-rest-slots", &ProcState::out_rest_slots)
        .field("stack-alloc-slots", &ProcState::stack_alloc_slots)
        .field("envp", &ProcState::envp)
        .field("insts", &ProcState::insts)
        .field("last-inst", &ProcState::last_inst)
        .field("fstate", &ProcState::fstate)
        .field("node", &ProcState::node)
        .field("retvalue-arg", &ProcState::retvalue_arg)
        .field("code", &ProcState::code)
        .field("current-line", &ProcState::current_line)
        .field("debug-info", &ProcState::debug_info)
        .field("area", &ProcState::area)
        .field("top-level?", &ProcState::top_level)
        .field("assignments", &ProcState::assignments)
        .init<init>()
        .method<&ProcState::argout, argout>("argout")
        .method<&ProcState::rest_argout, rest_argout>("rest-argout")
        .method<&ProcState::put, put>("put")
        .method<&ProcState::new_temp, new_temp>("new-temp")
        .method<&ProcState::new_local, new_local>("new-local")
        .method<&ProcState::stack_alloc, stack_alloc>("stack-alloc")
        .method<&ProcState::load_top_level_env, load_top_level_env>("load-top-level-env");
}

}  // namespace vorn
