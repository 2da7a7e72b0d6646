#include "elaborate/x86/instructions.h"

#include "elaborate/x86/debug_info.h"
#include "runtime/float_math.h"
#include "runtime/runtime.h"

namespace vorn {

static Any emit_branch(ProcState* ps, int opcode, LabelInst* label) {
    branch_instruction(ps, opcode, label, label->address ? label->address - code_offset(ps) : 0);
    return {};
}

// EAX and ECX are also where division and shifts want their operands.
static void emit_alu_op(ProcState* ps, int opcode, Operand* s1, Operand* s2, Operand* d) {
    s1->load(ps, reg_eax);
    if (const Any constant = s2->immediate_value(); !constant.is_void()) {
        alu_reg_imm(ps, opcode, reg_eax, constant.as<int>(), reg_eax);
    } else {
        s2->load(ps, reg_ecx);
        alu_reg_reg(ps, opcode, reg_ecx, reg_eax);
    }
    if (opcode != cmp_opcode) d->store(ps, reg_eax);
}

static void call_reg(ProcState* ps, int reg) {
    emit_bytes(ps, {0xFF, 0xD0 + reg});
    alu_reg_imm(ps, sub_opcode, reg_fp, frame_size(ps), reg_esp);
}

static void reserve_stack(ProcState* ps, int bytes) { alu_reg_imm(ps, sub_opcode, reg_esp, bytes, reg_esp); }

// FSTP qword [ESP + offset]
static void pop_double(ProcState* ps, int offset) {
    emit_opcode(ps, 0xDD);
    emit_modrm_indoff(ps->code->codebuf, reg_esp, offset, 3);
}

// The access [EAX + offset].
static void emit_memory_access(ProcState* ps, int opcode, Operand* offset, int reg) {
    const Any constant = offset->immediate_value();
    if (constant.is_void()) offset->load(ps, reg_ecx);
    emit_opcode(ps, opcode);
    if (constant.is_void())
        emit_modrm_indix(ps->code->codebuf, reg_eax, reg_ecx, reg);
    else
        emit_modrm_indoff(ps->code->codebuf, reg_eax, constant.as<int>(), reg);
}

static void emit_prologue(PrologueInst*, ProcState* ps) {
    pushl_reg(ps, reg_fp);
    movl_reg_reg(ps, reg_esp, reg_fp);
    reserve_stack(ps, frame_size(ps));
}

static void emit_epilogue(EpilogueInst*, ProcState* ps) {
    movl_reg_reg(ps, reg_fp, reg_esp);
    popl_reg(ps, reg_fp);
    emit_bytes(ps, {0xC3});  // RET
}

static void emit_label(LabelInst* self, ProcState* ps) { self->address = code_offset(ps); }

static void emit_goto(GotoInst* self, ProcState* ps) { emit_branch(ps, branch_opcode, self->label); }

static void emit_conditional(ConditionalInst* self, ProcState* ps) {
    emit_alu_op(ps, cmp_opcode, self->s1, self->s2, zero_operand);
    emit_branch(ps, self->branch_op, self->label);
}

// The comparison that must hold for the code to fall through. Asking for it rather than for the branch's own
// condition sends a NaN, which satisfies no comparison but "not equal", to the label.
static DoubleHelper fall_through_test_for(int branch_op) {
    switch (branch_op) {
        case fp_eq_opcode: return DoubleHelper::not_equal;
        case fp_ne_opcode: return DoubleHelper::equal;
        case fp_gt_opcode: return DoubleHelper::less_or_equal;
        case fp_ge_opcode: return DoubleHelper::less;
        case fp_lt_opcode: return DoubleHelper::greater_or_equal;
        default: return DoubleHelper::greater;
    }
}

static void emit_fp_conditional(FpConditionalInst* self, ProcState* ps) {
    self->s2->fpload_from_fp(ps);
    self->s1->fpload_from_fp(ps);
    reserve_stack(ps, 2 * sizeof(double));
    pop_double(ps, 0);
    pop_double(ps, sizeof(double));
    movl_imm_reg(ps, double_helper_address(fall_through_test_for(self->branch_op)), reg_eax);
    call_reg(ps, reg_eax);
    emit_bytes(ps, {0x85, 0xC0});  // TEST EAX, EAX
    emit_branch(ps, eq_opcode, self->label);
}

static void emit_alu(AluInst* self, ProcState* ps) {
    emit_alu_op(ps, self->opcode, self->s1, self->s2, self->d);
}

static void emit_fpu(FpuInst* self, ProcState* ps) {
    self->s2->fpload_from_fp(ps);
    self->s1->fpload_from_fp(ps);
    emit_opcode(ps, self->opcode);
    self->d->fpstore_to_fp(ps);
}

static void emit_fp_convert(FpConvertInst* self, ProcState* ps) {
    if (self->opcode == itof_opcode) {
        self->from->fpload_from_int(ps);
        self->to->fpstore_to_fp(ps);
    } else if (self->opcode == ftoi_opcode) {
        // The x87's own conversion would round rather than truncate.
        self->from->fpload_from_fp(ps);
        reserve_stack(ps, sizeof(double));
        movl_imm_reg(ps, double_helper_address(DoubleHelper::to_int), reg_eax);
        pop_double(ps, 0);
        call_reg(ps, reg_eax);
        self->to->store(ps, reg_eax);
    } else {
        fail("unknown FP conversion");
    }
}

static void emit_move(MoveInst* self, ProcState* ps) {
    self->s1->load(ps, reg_eax);
    self->d->store(ps, reg_eax);
}

static void emit_load(LoadInst* self, ProcState* ps) {
    if (!is_one_of(self->opcode, {movl_mem_reg_opcode, movsbl_mem_reg_opcode, movzbl_mem_reg_opcode,
                                  movswl_mem_reg_opcode, movzwl_mem_reg_opcode}))
        fail("unknown opcode in LoadInst!");
    self->s1->load(ps, reg_eax);
    emit_memory_access(ps, self->opcode, self->s2, reg_eax);
    self->d->store(ps, reg_eax);
}

static void emit_store(StoreInst* self, ProcState* ps) {
    if (!is_one_of(self->opcode, {movl_reg_mem_opcode, movb_reg_mem_opcode, movw_reg_mem_opcode}))
        fail("unknown opcode in StoreInst!");
    self->s1->load(ps, reg_eax);
    self->d->load(ps, reg_edx);
    emit_memory_access(ps, self->opcode, self->s2, reg_edx);
}

static void emit_call(CallInst* self, ProcState* ps) {
    self->proc->load(ps, reg_eax);
    movl_indoff_reg(ps, reg_eax, self->word_offset * word_bytes, reg_eax);
    call_reg(ps, reg_eax);
}

static void emit_call_absolute(CallAbsoluteInst* self, ProcState* ps) {
    movl_imm_reg(ps, self->address, reg_eax);
    call_reg(ps, reg_eax);
}

static void emit_line_number(LineNumberInst* self, ProcState* ps) {
    self->ln->set_pc_offset(code_offset(ps));
}

static void init_goto(GotoInst* self, LabelInst* label) { self->label = label; }
static void init_call_absolute(CallAbsoluteInst* self, int address) { self->address = address; }
static void init_line_number(LineNumberInst* self, LineNumber* entry) { self->ln = entry; }

template <class Branch>
static void init_branch(Branch* self, int branch_op, Operand* s1, Operand* s2, LabelInst* label) {
    self->branch_op = branch_op;
    self->s1 = s1;
    self->s2 = s2;
    self->label = label;
}

template <class Operation>
static void init_operation(Operation* self, int opcode, Operand* s1, Operand* s2, Operand* d) {
    self->opcode = opcode;
    self->s1 = s1;
    self->s2 = s2;
    self->d = d;
}

static void init_store(StoreInst* self, int opcode, Operand* value, Operand* base, Operand* offset) {
    init_operation(self, opcode, base, offset, value);
}

static void init_fp_convert(FpConvertInst* self, int opcode, Operand* from, Operand* to) {
    self->opcode = opcode;
    self->from = from;
    self->to = to;
}

static void init_move(MoveInst* self, Operand* s1, Operand* d) {
    self->s1 = s1;
    self->d = d;
}

static void init_call(CallInst* self, Operand* proc, int word_offset, int) {
    self->proc = proc;
    self->word_offset = word_offset;
}

template <Name name, class Branch, auto emit>
static void declare_branch() {
    Class<name, Branch, Inst>()
        .field("branch-op", &Branch::branch_op)
        .field("s1", &Branch::s1)
        .field("s2", &Branch::s2)
        .field("label", &Branch::label)
        .template init<init_branch<Branch>>()
        .template override<emit>("emit");
}

template <Name name, class Operation, auto emit, auto init = init_operation<Operation>>
static void declare_operation() {
    Class<name, Operation, Inst>()
        .field("opcode", &Operation::opcode)
        .field("s1", &Operation::s1)
        .field("s2", &Operation::s2)
        .field("d", &Operation::d)
        .template init<init>()
        .template override<emit>("emit");
}

void declare_instructions() {
    Class<"Inst", Inst>().field("next", &Inst::next).abstract<&Inst::emit>("emit");
    Class<"PrologueInst", PrologueInst, Inst>().init<do_nothing>().override<emit_prologue>("emit");
    Class<"EpilogueInst", EpilogueInst, Inst>().override<emit_epilogue>("emit");
    Class<"LabelInst", LabelInst, Inst>().field("address", &LabelInst::address).override<emit_label>("emit");
    Class<"GotoInst", GotoInst, Inst>()
        .field("label", &GotoInst::label)
        .init<init_goto>()
        .override<emit_goto>("emit");
    declare_branch<"ConditionalInst", ConditionalInst, emit_conditional>();
    declare_branch<"FpConditionalInst", FpConditionalInst, emit_fp_conditional>();
    declare_operation<"AluInst", AluInst, emit_alu>();
    declare_operation<"FpuInst", FpuInst, emit_fpu>();
    declare_operation<"LoadInst", LoadInst, emit_load>();
    declare_operation<"StoreInst", StoreInst, emit_store, init_store>();
    Class<"FpConvertInst", FpConvertInst, Inst>()
        .field("opcode", &FpConvertInst::opcode)
        .field("from", &FpConvertInst::from)
        .field("to", &FpConvertInst::to)
        .init<init_fp_convert>()
        .override<emit_fp_convert>("emit");
    Class<"MoveInst", MoveInst, Inst>()
        .field("s1", &MoveInst::s1)
        .field("d", &MoveInst::d)
        .init<init_move>()
        .override<emit_move>("emit");
    Class<"CallInst", CallInst, Inst>()
        .field("proc", &CallInst::proc)
        .field("word-offset", &CallInst::word_offset)
        .init<init_call>()
        .override<emit_call>("emit");
    Class<"CallAbsoluteInst", CallAbsoluteInst, Inst>()
        .field("address", &CallAbsoluteInst::address)
        .init<init_call_absolute>()
        .override<emit_call_absolute>("emit");
    Class<"LineNumberInst", LineNumberInst, Inst>()
        .field("ln", &LineNumberInst::ln)
        .init<init_line_number>()
        .override<emit_line_number>("emit");
    define<emit_branch>("emit-branch");
    define<emit_alu_op>("emit-alu-op");
    define<call_reg>("call-reg");
}

}  // namespace vorn
