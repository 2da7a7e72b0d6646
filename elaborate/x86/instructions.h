// The instructions that nodes turn into, and their emission as machine code.
//
// An instruction loads its sources into EAX, ECX and EDX or onto the x87 stack, computes, and stores its
// result. It touches no other register, so generated code has none to save. The list is emitted in one pass:
// a backward branch knows its distance, and a forward one takes the long form and is patched at the end.
#pragma once

#include "elaborate/x86/encoder.h"
#include "elaborate/x86/operands.h"
#include "elaborate/x86/proc_state.h"

namespace vorn {

struct LineNumber;

struct Inst : Object {
    Inst* next;

    METHOD(emit, void(ProcState* ps));
};

struct PrologueInst : Inst {
    INIT(ClosureNode* node);
};

struct EpilogueInst : Inst {};

struct LabelInst : Inst {
    int address;  // 0, where only the prologue can be, until it is emitted
};

struct GotoInst : Inst {
    LabelInst* label;

    INIT(LabelInst* label);
};

// Jumps if `s1 branch_op s2` holds.
struct ConditionalInst : Inst {
    int branch_op;
    Operand* s1;
    Operand* s2;
    LabelInst* label;

    INIT(int branch_op, Operand* s1, Operand* s2, LabelInst* label);
};

// Jumps if `s1 branch_op s2` holds, and for a NaN on every condition but equality: the branch of a comparison
// is taken when the comparison fails, and a NaN fails all but "not equal".
struct FpConditionalInst : Inst {
    int branch_op;
    Operand* s1;
    Operand* s2;
    LabelInst* label;

    INIT(int branch_op, Operand* s1, Operand* s2, LabelInst* label);
};

// d = s1 opcode s2
struct AluInst : Inst {
    int opcode;
    Operand* s1;
    Operand* s2;
    Operand* d;

    INIT(int opcode, Operand* s1, Operand* s2, Operand* d);
};

struct FpuInst : Inst {
    int opcode;
    Operand* s1;
    Operand* s2;
    Operand* d;

    INIT(int opcode, Operand* s1, Operand* s2, Operand* d);
};

struct FpConvertInst : Inst {
    int opcode;
    Operand* from;
    Operand* to;

    INIT(int opcode, Operand* from, Operand* to);
};

struct MoveInst : Inst {
    Operand* s1;
    Operand* d;

    INIT(Operand* s1, Operand* d);
};

// d = memory[s1 + s2]
struct LoadInst : Inst {
    int opcode;
    Operand* s1;
    Operand* s2;
    Operand* d;

    INIT(int opcode, Operand* base, Operand* offset, Operand* destination);
};

// memory[s1 + s2] = d
struct StoreInst : Inst {
    int opcode;
    Operand* s1;
    Operand* s2;
    Operand* d;

    INIT(int opcode, Operand* value, Operand* base, Operand* offset);
};

// Calls the code whose address is in that word of a closure or method table.
struct CallInst : Inst {
    Operand* proc;
    int word_offset;

    INIT(Operand* proc, int word_offset, int argument_words);
};

struct CallAbsoluteInst : Inst {
    int address;

    INIT(int address);
};

struct LineNumberInst : Inst {
    LineNumber* ln;

    INIT(LineNumber* ln);
};

// The displacement of a forward branch, still to be filled in.
struct Backpatch : Object {
    Backpatch* next;
    LabelInst* label;
    int address;

    INIT(int address, LabelInst* label, Backpatch* next);
};

struct CompiledCode : Object {
    StringBuffer* codebuf;
    Backpatch* backpatches;
    Area* area;

    INIT(Area* area);
    METHOD(add_branch_backpatch, void(LabelInst* label));
};

// Answers the entry point. The code lives as long as the context's default area.
Word emit_native_code(ProcState* ps);

}  // namespace vorn
