// Where the interpreter keeps variables: one frame for each activation of a closed scope.
//
// The frames of procedures and blocks lie on the machine stack. A closure never points to one: it has a heap
// frame with copies of what it captures, linked to the heap frame of the closure that made it.
#pragma once

#include "runtime/list.h"
#include "runtime/method.h"
#include "runtime/thread.h"

namespace vorn {

struct ClosedEnv;
struct LocalVarInfo;
struct Symbol;

struct EnvFrame : Object {
    Vector* frame;  // slot 0 is the static link: the frame of the enclosing scope
    List* supplied_keywords;
    ClosedEnv* lenv;
    EnvFrame* dynamic_link;
    Object* entered_from;  // the node that the frame further out was running when this one was pushed

    METHOD(get_next, EnvFrame*());
    METHOD(get_slot, Any(int index));
    METHOD(set_slot, Any(int index, Any value));
    METHOD(keyword_supplied, int(Symbol* name));
    METHOD(set_keyword_supplied, void(Symbol* name));
    METHOD(get_heap_frame, EnvFrame*());

    // Unchecked, for slots and depths that the frame's own scope has handed out.
    Any& slot(int index) const { return frame->data()[index]; }
    EnvFrame* enclosing() const { return from_word<EnvFrame*>(slot(0).value); }
};

struct HeapEnvFrame : EnvFrame {};

// A native stack frame, as the interpreter sees it from the debugger. It has no slots.
struct DebuggerStackFrame : EnvFrame {
    int number;
    Word sp;
    Word pc;

    INIT(int number, Word sp, Word pc);
    METHOD(get_stack_slot, Any(LocalVarInfo* info));
};

// The frame itself or the nearest along its static links that is a heap frame, or null.
inline EnvFrame* nearest_heap_frame(EnvFrame* frame) {
    while (frame && class_of(frame) != type_of<HeapEnvFrame*>())
        frame = frame->frame ? frame->enclosing() : nullptr;
    return frame;
}

// This thread's innermost frame; the others follow through `dynamic_link`.
inline EnvFrame* interpreter_frame_chain() { return static_cast<EnvFrame*>(this_thread.interpreter_frames); }

}  // namespace vorn
