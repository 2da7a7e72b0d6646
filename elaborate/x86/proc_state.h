// The state of compiling one procedure: its instructions so far, and how many words of each kind its frame
// needs.
//
// It lies, with every operand and instruction, in a scratch area that is given back once the code exists.
#pragma once

#include "runtime/allocation.h"

namespace vorn {

struct ArgIn;
struct ClosureNode;
struct CompiledCode;
struct DynloadProcDebugInfo;
struct FileState;
struct Inst;
struct Operand;

// A closure that is made inside compiled code has a heap frame for its environment. These two words come
// before the captured variables: the environment of the procedure that made it, and the static environment.
constexpr int heap_frame_link_offset = 0;
constexpr int heap_frame_constants_offset = word_bits;

struct ProcState : Object {
    int local_slots;
    int out_param_slots;
    int out_rest_slots;
    int stack_alloc_slots;
    ArgIn* envp;  // the closure's environment, which is the last argument
    Inst* insts;
    Inst* last_inst;
    FileState* fstate;
    ClosureNode* node;
    Operand* retvalue_arg;  // the hidden result pointer, if there is one
    CompiledCode* code;
    int current_line;
    DynloadProcDebugInfo* debug_info;
    Area* area;
    int top_level;    // whether `envp` is the static environment itself, rather than a heap frame
    int assignments;  // to variables in the frame, so far

    INIT(Area* area, FileState* fstate, ClosureNode* node, int top_level);
    METHOD(argout, Operand*(int word, Type* type));
    METHOD(rest_argout, Operand*(int word));
    METHOD(put, void(Inst* inst));
    METHOD(new_temp, Operand*(Type* type));
    METHOD(new_local, Operand*(Binding* variable));
    METHOD(stack_alloc, Operand*(int words));
    METHOD(load_top_level_env, Operand*());

    // An operand or instruction that lasts as long as this compilation.
    template <class T, class... A>
    T* scratch(const A&... given) {
        return make_in<T>(area, given...);
    }

    // Appends a new instruction: ps->add<MoveInst>(from, to).
    template <class Instruction, class... A>
    void add(const A&... given) {
        put(scratch<Instruction>(given...));
    }
};

}  // namespace vorn
