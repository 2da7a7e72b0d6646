// Instructions against their bytes. The text beside each is how `objdump -b binary -m i386` reads those
// bytes.
#include <gtest/gtest.h>

#include <cstdio>

#include "elaborate/x86/moves.h"
#include "kernel/string_buffer.h"
#include "tests/support/errors.h"

namespace vorn {
namespace {

using Emitter = void (*)(ProcState*);

// A frame with two locals, a block of four words, two rest words and three outgoing ones: 56 bytes.
ProcState* new_procedure() {
    auto* ps = allocate<ProcState>();
    ps->local_slots = 2;
    ps->stack_alloc_slots = 4;
    ps->out_rest_slots = 2;
    ps->out_param_slots = 3;
    ps->code = make<CompiledCode>(nullptr);
    return ps;
}

std::string bytes_of(Emitter emit) {
    ProcState* ps = new_procedure();
    emit(ps);
    std::string listing;
    for (char byte : ps->code->codebuf->view()) {
        char digits[4];
        std::snprintf(digits, sizeof digits, " %02x", byte);
        listing += digits;
    }
    return listing.substr(listing.empty() ? 0 : 1);
}

Operand* local(int slot) { return make<Local>(slot); }
Operand* constant(int value) { return make<Immediate>(value); }

#define EMITS(...) [](ProcState* ps) { __VA_ARGS__; }

TEST(Encoder, EmitsTheseBytes) {
    const struct {
        Emitter emit;
        const char* bytes;
        const char* assembly;
    } cases[] = {
        // clang-format off
        {EMITS(movl_indoff_reg(ps, reg_ebp, -12, reg_eax)), "8b 45 f4", "mov -0xc(%ebp),%eax"},
        {EMITS(movl_indoff_reg(ps, reg_ebp, 0, reg_eax)), "8b 45 00", "mov 0x0(%ebp),%eax"},
        {EMITS(movl_indoff_reg(ps, reg_ebp, -128, reg_ecx)), "8b 4d 80", "mov -0x80(%ebp),%ecx"},
        {EMITS(movl_indoff_reg(ps, reg_ebp, -129, reg_ecx)), "8b 8d 7f ff ff ff", "mov -0x81(%ebp),%ecx"},
        {EMITS(movl_indoff_reg(ps, reg_esp, 0, reg_edx)), "8b 14 24", "mov (%esp),%edx"},
        {EMITS(movl_reg_indoff(ps, reg_edx, reg_esp, 127)), "89 54 24 7f", "mov %edx,0x7f(%esp)"},
        {EMITS(movl_reg_indoff(ps, reg_edx, reg_esp, 128)), "89 94 24 80 00 00 00", "mov %edx,0x80(%esp)"},
        {EMITS(movl_indix_reg(ps, reg_eax, reg_ecx, reg_edx)), "8b 14 08", "mov (%eax,%ecx,1),%edx"},
        {EMITS(movl_reg_indix(ps, reg_edi, reg_ebp, reg_esi)), "89 7c 35 00", "mov %edi,0x0(%ebp,%esi,1)"},
        {EMITS(movl_reg_reg(ps, reg_ecx, reg_eax)), "89 c8", "mov %ecx,%eax"},
        {EMITS(movl_imm_reg(ps, 0x12345678, reg_ebx)), "bb 78 56 34 12", "mov $0x12345678,%ebx"},

        {EMITS(alu_reg_imm(ps, add_opcode, reg_eax, 5, reg_ecx)), "8d 48 05", "lea 0x5(%eax),%ecx"},
        {EMITS(alu_reg_imm(ps, add_opcode, reg_eax, -1, reg_eax)), "83 c0 ff", "add $0xffffffff,%eax"},
        {EMITS(alu_reg_imm(ps, sub_opcode, reg_esp, 200, reg_esp)), "81 ec c8 00 00 00", "sub $0xc8,%esp"},
        {EMITS(alu_reg_imm(ps, and_opcode, reg_eax, 5, reg_ecx)), "89 c1 83 e1 05", "mov %eax,%ecx; and $0x5,%ecx"},
        {EMITS(alu_reg_imm(ps, or_opcode, reg_edx, 1, reg_edx)), "83 ca 01", "or $0x1,%edx"},
        {EMITS(alu_reg_imm(ps, xor_opcode, reg_eax, 255, reg_eax)), "81 f0 ff 00 00 00", "xor $0xff,%eax"},
        {EMITS(alu_reg_imm(ps, cmp_opcode, reg_eax, 7, reg_ecx)), "83 f8 07", "cmp $0x7,%eax"},
        {EMITS(alu_reg_imm(ps, mul_opcode, reg_eax, 10, reg_ecx)), "6b c8 0a", "imul $0xa,%eax,%ecx"},
        {EMITS(alu_reg_imm(ps, mul_opcode, reg_eax, 1000, reg_eax)), "69 c0 e8 03 00 00", "imul $0x3e8,%eax,%eax"},
        {EMITS(alu_reg_imm(ps, sll_opcode, reg_eax, 33, reg_eax)), "c1 e0 01", "shl $0x1,%eax"},
        {EMITS(alu_reg_imm(ps, sra_opcode, reg_edx, 4, reg_edx)), "c1 fa 04", "sar $0x4,%edx"},
        {EMITS(alu_reg_imm(ps, rem_opcode, reg_eax, 7, reg_eax)), "51 b9 07 00 00 00 99 f7 f9 89 d0 59",
         "push %ecx; mov $0x7,%ecx; cltd; idiv %ecx; mov %edx,%eax; pop %ecx"},
        {EMITS(alu_reg_reg(ps, sub_opcode, reg_ecx, reg_eax)), "29 c8", "sub %ecx,%eax"},
        {EMITS(alu_reg_reg(ps, cmp_opcode, reg_ecx, reg_eax)), "39 c8", "cmp %ecx,%eax"},
        {EMITS(alu_reg_reg(ps, mul_opcode, reg_ecx, reg_eax)), "0f af c1", "imul %ecx,%eax"},
        {EMITS(alu_reg_reg(ps, srl_opcode, reg_ecx, reg_eax)), "d3 e8", "shr %cl,%eax"},
        {EMITS(alu_reg_reg(ps, div_opcode, reg_ecx, reg_eax)), "99 f7 f9", "cltd; idiv %ecx"},

        {EMITS(branch_instruction(ps, branch_opcode, nullptr, -126)), "eb 80", "jmp 0xffffff82"},
        {EMITS(branch_instruction(ps, branch_opcode, nullptr, -127)), "e9 7c ff ff ff", "jmp 0xffffff81"},
        {EMITS(branch_instruction(ps, le_opcode, nullptr, -127)), "0f 8e 7b ff ff ff", "jle 0xffffff81"},

        {EMITS(constant(0)->load(ps, reg_ecx)), "31 c9", "xor %ecx,%ecx"},
        {EMITS(make<ArgIn>(1)->load(ps, reg_ecx)), "8b 4d 0c", "mov 0xc(%ebp),%ecx"},
        {EMITS(make<PairedLocal>(nullptr, 0)->paired_any()->load(ps, reg_eax)), "8b 45 ec", "mov -0x14(%ebp),%eax"},
        {EMITS(make<StackAllocated>(1)->load(ps, reg_eax)), "8d 45 e0", "lea -0x20(%ebp),%eax"},
        {EMITS(rest_arg_address->load(ps, reg_eax)), "8d 45 d4", "lea -0x2c(%ebp),%eax"},
        {EMITS(make<ArgOut>(2)->store(ps, reg_eax)), "89 45 d0", "mov %eax,-0x30(%ebp)"},
        {EMITS(hidden_ret_value->load(ps, reg_eax)), "8b 45 fc", "mov -0x4(%ebp),%eax"},

        {EMITS(make<PrologueInst>(nullptr)->emit(ps)), "55 89 e5 83 ec 38", "push %ebp; mov %esp,%ebp; sub $0x38,%esp"},
        {EMITS(make<EpilogueInst>()->emit(ps)), "89 ec 5d c3", "mov %ebp,%esp; pop %ebp; ret"},
        {EMITS(make<CallInst>(local(0), 3, 0)->emit(ps)), "8b 45 f0 8b 40 0c ff d0 8d 65 c8",
         "mov -0x10(%ebp),%eax; mov 0xc(%eax),%eax; call *%eax; lea -0x38(%ebp),%esp"},
        {EMITS(make<LoadInst>(movsbl_mem_reg_opcode, return_register, local(1), return_register)->emit(ps)),
         "8b 4d ec 0f be 04 08", "mov -0x14(%ebp),%ecx; movsbl (%eax,%ecx,1),%eax"},
        {EMITS(make<StoreInst>(movw_reg_mem_opcode, local(1), return_register, constant(6))->emit(ps)),
         "8b 55 ec 66 89 50 06", "mov -0x14(%ebp),%edx; mov %dx,0x6(%eax)"},
        {EMITS(make<FpConvertInst>(itof_opcode, return_register, return_register)->emit(ps)),
         "89 85 f4 ff ff ff db 85 f4 ff ff ff d9 9d f4 ff ff ff 8b 45 f4",
         "mov %eax,-0xc(%ebp); fildl -0xc(%ebp); fstps -0xc(%ebp); mov -0xc(%ebp),%eax"},
        // clang-format on
    };
    for (const auto& [emit, bytes, assembly] : cases) EXPECT_EQ(bytes_of(emit), bytes) << assembly;
}

TEST(Encoder, RefusesWhatItCannotEncode) {
    const struct {
        Emitter emit;
        const char* message;
    } cases[] = {
        {EMITS(pushl_reg(ps, 8)), "bad register number"},
        {EMITS(alu_reg_reg(ps, sll_opcode, reg_edx, reg_eax)), "shift count must be in %cl"},
        {EMITS(alu_reg_reg(ps, div_opcode, reg_edx, reg_eax)), "Unhandled hard registers case in idiv"},
        {EMITS(alu_reg_imm(ps, ld_opcode, reg_eax, 1, reg_eax)), "unknown ALU operation"},
        {EMITS(make<ArgOut>(0)->load(ps, reg_eax)), "No load method!"},
        {EMITS(one_operand->store(ps, reg_eax)), "No store method!"},
    };
    for (const auto& refused : cases)
        EXPECT_EQ(error_of([&] { refused.emit(new_procedure()); }), std::string("Error: ") + refused.message);
}

}  // namespace
}  // namespace vorn
