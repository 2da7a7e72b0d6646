#include "elaborate/scopes/env_frame.h"

#include "elaborate/scopes/debug_records.h"
#include "kernel/lists.h"
#include "runtime/native_frames.h"
#include "runtime/runtime.h"

namespace vorn {

static Any& checked_slot(EnvFrame* self, int index) {
    check_index(index, length_of(self->frame));
    return self->slot(index);
}

static EnvFrame* get_next(EnvFrame* self) { return checked_slot(self, 0).as<EnvFrame*>(); }

static Any get_slot(EnvFrame* self, int index) { return checked_slot(self, index); }

static Any set_slot(EnvFrame* self, int index, Any value) { return checked_slot(self, index) = value; }

static int keyword_supplied(EnvFrame* self, Symbol* name) {
    return memq(name, self->supplied_keywords) != nullptr;
}

static EnvFrame* get_heap_frame(EnvFrame* self) { return nearest_heap_frame(self->get_next()); }

static EnvFrame* get_own_frame(HeapEnvFrame* self) { return self; }

static void init_native_frame(DebuggerStackFrame* self, int number, Word sp, Word pc) {
    self->number = number;
    self->sp = sp;
    self->pc = pc;
}

static Any get_stack_slot(DebuggerStackFrame* self, LocalVarInfo* info) {
    return native_variable_value(info, self->sp);
}

void declare_env_frames() {
    Class<"env-frame", EnvFrame>()
        .field("frame", &EnvFrame::frame)
        .field("supplied-keywords", &EnvFrame::supplied_keywords)
        .field("lenv", &EnvFrame::lenv)
        .field("dynamic-link", &EnvFrame::dynamic_link)
        .field("entered-from", &EnvFrame::entered_from)
        .method<&EnvFrame::get_next, get_next>("get-next")
        .method<&EnvFrame::get_slot, get_slot>("get-slot")
        .method<&EnvFrame::set_slot, set_slot>("set-slot")
        .method<&EnvFrame::keyword_supplied, keyword_supplied>("keyword-supplied?")
        .abstract<&EnvFrame::set_keyword_supplied>("set-keyword-supplied")
        .method<&EnvFrame::get_heap_frame, get_heap_frame>("get-heap-frame");
    Class<"heap-env-frame", HeapEnvFrame, EnvFrame>().override<get_own_frame>("get-heap-frame");
    Class<"DebuggerStackFrame", DebuggerStackFrame, EnvFrame>()
        .field("number", &DebuggerStackFrame::number)
        .field("sp", &DebuggerStackFrame::sp)
        .field("pc", &DebuggerStackFrame::pc)
        .init<init_native_frame>()
        .method<&DebuggerStackFrame::get_stack_slot, get_stack_slot>("get-stack-slot");
    define<get_argument>("get-argument");
    define<get_local>("get-local");
}

}  // namespace vorn
