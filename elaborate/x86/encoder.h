// IA-32 encodings of the few instruction forms that generated code uses. Operands go source first.
//
// An operation code is the instruction's own bytes, low byte first, wherever one instruction does the job;
// otherwise it is only a name that the encoder recognises.
#pragma once

#include "runtime/type.h"

namespace vorn {

struct LabelInst;
struct Operand;
struct ProcState;
struct StringBuffer;

enum Register : int {
    reg_eax,
    reg_ecx,
    reg_edx,
    reg_ebx,
    reg_esp,
    reg_ebp,
    reg_esi,
    reg_edi,
    reg_fp = reg_ebp
};

enum Opcode : int {
    movsbl_mem_reg_opcode = 0xBE0F,
    movzbl_mem_reg_opcode = 0xB60F,
    movswl_mem_reg_opcode = 0xBF0F,
    movzwl_mem_reg_opcode = 0xB70F,
    movl_mem_reg_opcode = 0x8B,
    ld_opcode = movl_mem_reg_opcode,
    ldf_opcode = 0x80D9,

    movb_reg_mem_opcode = 0x88,
    movw_reg_mem_opcode = 0x8966,
    movl_reg_mem_opcode = 0x89,
    st_opcode = movl_reg_mem_opcode,
    stf_opcode = 0x98D9,

    add_opcode = 0x01,
    sub_opcode = 0x29,
    and_opcode = 0x21,
    or_opcode = 0x09,
    xor_opcode = 0x31,
    cmp_opcode = 0xC039,
    sll_opcode = 0xE0,  // a shift is known by its ModRM byte
    srl_opcode = 0xE8,
    sra_opcode = 0xF8,
    mul_opcode = 0xAF0F,
    div_opcode = 0xF8F7,
    rem_opcode = 0x1234567,

    // The short forms of the jumps.
    eq_opcode = 0x74,
    ne_opcode = 0x75,
    gt_opcode = 0x7F,
    gtu_opcode = 0x77,
    lt_opcode = 0x7C,
    ltu_opcode = 0x72,
    ge_opcode = 0x7D,
    geu_opcode = 0x73,
    le_opcode = 0x7E,
    leu_opcode = 0x76,
    branch_opcode = 0xEB,

    addf_opcode = 0xC1DE,
    subf_opcode = 0xE1DE,
    mulf_opcode = 0xC9DE,
    divf_opcode = 0xF1DE,
    ftoi_opcode = 0x98DB,
    itof_opcode = 0x80DB,

    fp_eq_opcode = eq_opcode,
    fp_ne_opcode = ne_opcode,
    fp_gt_opcode = gt_opcode,
    fp_lt_opcode = lt_opcode,
    fp_ge_opcode = ge_opcode,
    fp_le_opcode = le_opcode,
};

inline bool is_one_of(int opcode, std::initializer_list<Opcode> family) {
    for (Opcode member : family)
        if (opcode == member) return true;
    return false;
}

inline bool is_division(int opcode) { return is_one_of(opcode, {div_opcode, rem_opcode}); }

int type_to_load_op(Type* type);
int type_to_store_op(Type* type);

void emit_bytes(ProcState* ps, std::initializer_list<int> bytes);
void emit_opcode(ProcState* ps, int opcode);  // its one or two bytes
void emit_int(StringBuffer* code, int value);
int code_offset(ProcState* ps);

// The memory operands [base + offset] and [base + index].
void emit_modrm_indoff(StringBuffer* code, int base, int offset, int reg);
void emit_modrm_indix(StringBuffer* code, int base, int index, int reg);

void movl_imm_reg(ProcState* ps, int value, int reg);
void movl_indoff_reg(ProcState* ps, int base, int offset, int reg);
void movl_reg_indoff(ProcState* ps, int reg, int base, int offset);
void movl_indix_reg(ProcState* ps, int base, int index, int reg);
void movl_reg_indix(ProcState* ps, int reg, int base, int index);
void movl_reg_reg(ProcState* ps, int source, int destination);
void pushl_reg(ProcState* ps, int reg);
void popl_reg(ProcState* ps, int reg);

void alu_reg_imm(ProcState* ps, int opcode, int source, int value, int destination);  // source op value
void alu_reg_reg(ProcState* ps, int opcode, int source, int destination);             // destination op source

// The offset runs from the first byte of the branch to the label, and is 0 while that is still to come.
void branch_instruction(ProcState* ps, int opcode, LabelInst* label, int offset);

}  // namespace vorn
