#include "elaborate/x86/encoder.h"

#include "elaborate/x86/instructions.h"
#include "kernel/string_buffer.h"
#include "runtime/runtime.h"

namespace vorn {

// The top two bits of a ModRM byte.
enum Mode : int { indirect = 0x00, displaced_by_byte = 0x40, displaced_by_word = 0x80, direct = 0xC0 };

constexpr int sib_follows = reg_esp;  // in place of a base register
constexpr int sib_esp_alone = 0x24;

constexpr int lea_opcode = 0x8D;
constexpr int sign_extended_byte = 2;  // added to an opcode that takes an immediate word

static int modrm(int mode, int reg, int register_or_memory) { return mode + reg * 8 + register_or_memory; }

static int fits_8_bits(int value) { return value >= -128 && value <= 127; }

static int is_shift_opcode(int opcode) { return is_one_of(opcode, {sll_opcode, srl_opcode, sra_opcode}); }

static void check_reg(int reg) {
    if (reg < reg_eax || reg > reg_edi) fail("bad register number");
}

int type_to_load_op(Type* type) {
    if (type == type_of<char>()) return movzbl_mem_reg_opcode;
    if (type == type_of<std::int16_t>()) return movswl_mem_reg_opcode;
    if (type == type_of<std::int8_t>()) return movsbl_mem_reg_opcode;
    return movl_mem_reg_opcode;
}

int type_to_store_op(Type* type) {
    // A static array's size is that of its elements, but what gets stored is a reference.
    if (!is_numeric(type) || type->immediate_size == word_bits) return movl_reg_mem_opcode;
    return type->immediate_size == 16 ? movw_reg_mem_opcode : movb_reg_mem_opcode;
}

static StringBuffer* code_of(ProcState* ps) { return ps->code->codebuf; }

int code_offset(ProcState* ps) { return code_of(ps)->len; }

static void emit_byte(StringBuffer* code, int byte) { code->append(static_cast<char>(byte)); }

void emit_bytes(ProcState* ps, std::initializer_list<int> bytes) {
    for (int byte : bytes) emit_byte(code_of(ps), byte);
}

void emit_opcode(ProcState* ps, int opcode) {
    emit_bytes(ps, {opcode});
    if (opcode >> 8) emit_bytes(ps, {opcode >> 8});
}

void emit_int(StringBuffer* code, int value) {
    for (int shift = 0; shift < word_bits; shift += 8) emit_byte(code, value >> shift);
}

void emit_modrm_indoff(StringBuffer* code, int base, int offset, int reg) {
    check_reg(base);
    check_reg(reg);
    // The encoding that would be a plain [EBP] means an absolute address.
    const Mode mode = offset == 0 && base != reg_ebp ? indirect
                      : fits_8_bits(offset)          ? displaced_by_byte
                                                     : displaced_by_word;
    emit_byte(code, modrm(mode, reg, base));
    if (base == sib_follows) emit_byte(code, sib_esp_alone);
    if (mode == displaced_by_byte) emit_byte(code, offset);
    if (mode == displaced_by_word) emit_int(code, offset);
}

void emit_modrm_indix(StringBuffer* code, int base, int index, int reg) {
    for (int used : {base, index, reg}) check_reg(used);
    emit_byte(code, modrm(base == reg_ebp ? displaced_by_byte : indirect, reg, sib_follows));
    emit_byte(code, index * 8 + base);
    if (base == reg_ebp) emit_byte(code, 0);
}

static void emit_with_register(ProcState* ps, int opcode, int reg) {
    check_reg(reg);
    emit_bytes(ps, {opcode + reg});
}

void pushl_reg(ProcState* ps, int reg) { emit_with_register(ps, 0x50, reg); }
void popl_reg(ProcState* ps, int reg) { emit_with_register(ps, 0x58, reg); }

void movl_imm_reg(ProcState* ps, int value, int reg) {
    emit_with_register(ps, 0xB8, reg);
    emit_int(code_of(ps), value);
}

void movl_indoff_reg(ProcState* ps, int base, int offset, int reg) {
    emit_opcode(ps, movl_mem_reg_opcode);
    emit_modrm_indoff(code_of(ps), base, offset, reg);
}

void movl_reg_indoff(ProcState* ps, int reg, int base, int offset) {
    emit_opcode(ps, movl_reg_mem_opcode);
    emit_modrm_indoff(code_of(ps), base, offset, reg);
}

void movl_indix_reg(ProcState* ps, int base, int index, int reg) {
    emit_opcode(ps, movl_mem_reg_opcode);
    emit_modrm_indix(code_of(ps), base, index, reg);
}

void movl_reg_indix(ProcState* ps, int reg, int base, int index) {
    emit_opcode(ps, movl_reg_mem_opcode);
    emit_modrm_indix(code_of(ps), base, index, reg);
}

void movl_reg_reg(ProcState* ps, int source, int destination) {
    check_reg(source);
    check_reg(destination);
    emit_bytes(ps, {movl_reg_mem_opcode, modrm(direct, source, destination)});
}

static void emit_with_immediate(ProcState* ps, int opcode, int modrm_byte, int value) {
    if (fits_8_bits(value)) return emit_bytes(ps, {opcode + sign_extended_byte, modrm_byte, value});
    emit_bytes(ps, {opcode, modrm_byte});
    emit_int(code_of(ps), value);
}

// There is no instruction for this, so the divisor borrows a register.
static void divide_by_immediate(ProcState* ps, int opcode, int source, int divisor, int destination) {
    const int borrowed = source == reg_ecx ? reg_esi : reg_ecx;
    if (borrowed != destination) pushl_reg(ps, borrowed);
    movl_imm_reg(ps, divisor, borrowed);
    if (source != destination) fail("unhandled case in divide");
    alu_reg_reg(ps, opcode, borrowed, destination);
    if (borrowed != destination) popl_reg(ps, borrowed);
}

// These six share one opcode in their immediate form, and are told apart by bits 3 to 5 of their register
// form.
static bool is_basic_alu_opcode(int opcode) {
    return is_one_of(opcode, {add_opcode, sub_opcode, and_opcode, or_opcode, xor_opcode, cmp_opcode});
}

void alu_reg_imm(ProcState* ps, int opcode, int source, int value, int destination) {
    check_reg(source);
    check_reg(destination);
    if (is_division(opcode)) return divide_by_immediate(ps, opcode, source, value, destination);
    if (opcode == mul_opcode) return emit_with_immediate(ps, 0x69, modrm(direct, destination, source), value);

    if (source != destination && opcode != cmp_opcode) {
        if (opcode == add_opcode || opcode == sub_opcode) {
            emit_opcode(ps, lea_opcode);
            return emit_modrm_indoff(code_of(ps), source, opcode == add_opcode ? value : -value, destination);
        }
        movl_reg_reg(ps, source, destination);
        source = destination;
    }
    if (is_shift_opcode(opcode)) return emit_bytes(ps, {0xC1, opcode + source, value & (word_bits - 1)});
    if (!is_basic_alu_opcode(opcode)) fail("unknown ALU operation");
    emit_with_immediate(ps, 0x81, modrm(direct, opcode >> 3 & 7, source), value);
}

static void divide(ProcState* ps, int opcode, int divisor, int dividend) {
    if (divisor == reg_eax || divisor == reg_edx || dividend != reg_eax)
        fail("Unhandled hard registers case in idiv");
    emit_bytes(ps, {0x99, 0xF7, 0xF8 + divisor});  // CDQ, IDIV
    if (opcode == rem_opcode) movl_reg_reg(ps, reg_edx, reg_eax);
}

void alu_reg_reg(ProcState* ps, int opcode, int source, int destination) {
    check_reg(source);
    check_reg(destination);
    if (is_basic_alu_opcode(opcode)) {
        emit_bytes(ps, {opcode, modrm(direct, source, destination)});
    } else if (is_shift_opcode(opcode)) {
        if (source != reg_ecx) fail("shift count must be in %cl");
        emit_bytes(ps, {0xD3, opcode + destination});
    } else if (opcode == mul_opcode) {
        emit_opcode(ps, opcode);
        emit_bytes(ps, {modrm(direct, destination, source)});
    } else if (is_division(opcode)) {
        divide(ps, opcode, source, destination);
    } else {
        fail("unhandled ALU opcode!");
    }
}

static void generate_arith_call(ProcState*, int, Operand*, Operand*, Operand*) {
    fail("this should never get called on the x86!");
}

void branch_instruction(ProcState* ps, int opcode, LabelInst* label, int offset) {
    constexpr int short_length = 2;
    if (offset != 0 && fits_8_bits(offset - short_length))
        return emit_bytes(ps, {opcode, offset - short_length});

    const int start = code_offset(ps);
    if (opcode == branch_opcode)
        emit_bytes(ps, {0xE9});
    else
        emit_bytes(ps, {0x0F, opcode + 0x10});
    if (offset == 0) ps->code->add_branch_backpatch(label);
    emit_int(code_of(ps), offset - (code_offset(ps) - start) - word_bytes);
}

static void define_register_names() {
    static constexpr const char* names[][3] = {
        {"reg-eax", "reg-ax", "reg-al"}, {"reg-ecx", "reg-cx", "reg-cl"}, {"reg-edx", "reg-dx", "reg-dl"},
        {"reg-ebx", "reg-bx", "reg-bl"}, {"reg-esp", "reg-sp", "reg-ah"}, {"reg-ebp", "reg-bp", "reg-ch"},
        {"reg-esi", "reg-si", "reg-dh"}, {"reg-edi", "reg-di", "reg-bh"},
    };
    for (int reg = reg_eax; reg <= reg_edi; ++reg)
        for (const char* name : names[reg]) define_constant(name, reg);
    define_constant("reg-fp", reg_fp);
}

static void define_opcodes() {
    static constexpr struct {
        const char* name;
        Opcode opcode;
    } opcodes[] = {
        {"movsbl-mem-reg-opcode", movsbl_mem_reg_opcode},
        {"movzbl-mem-reg-opcode", movzbl_mem_reg_opcode},
        {"movswl-mem-reg-opcode", movswl_mem_reg_opcode},
        {"movzwl-mem-reg-opcode", movzwl_mem_reg_opcode},
        {"movl-mem-reg-opcode", movl_mem_reg_opcode},
        {"ld-opcode", ld_opcode},
        {"ldf-opcode", ldf_opcode},
        {"movb-reg-mem-opcode", movb_reg_mem_opcode},
        {"movw-reg-mem-opcode", movw_reg_mem_opcode},
        {"movl-reg-mem-opcode", movl_reg_mem_opcode},
        {"st-opcode", st_opcode},
        {"stf-opcode", stf_opcode},
        {"add-opcode", add_opcode},
        {"sub-opcode", sub_opcode},
        {"and-opcode", and_opcode},
        {"or-opcode", or_opcode},
        {"xor-opcode", xor_opcode},
        {"cmp-opcode", cmp_opcode},
        {"sll-opcode", sll_opcode},
        {"srl-opcode", srl_opcode},
        {"sra-opcode", sra_opcode},
        {"mul-opcode", mul_opcode},
        {"div-opcode", div_opcode},
        {"rem-opcode", rem_opcode},
        {"eq-opcode", eq_opcode},
        {"ne-opcode", ne_opcode},
        {"gt-opcode", gt_opcode},
        {"gtu-opcode", gtu_opcode},
        {"lt-opcode", lt_opcode},
        {"ltu-opcode", ltu_opcode},
        {"ge-opcode", ge_opcode},
        {"geu-opcode", geu_opcode},
        {"le-opcode", le_opcode},
        {"leu-opcode", leu_opcode},
        {"addf-opcode", addf_opcode},
        {"subf-opcode", subf_opcode},
        {"mulf-opcode", mulf_opcode},
        {"divf-opcode", divf_opcode},
        {"ftoi-opcode", ftoi_opcode},
        {"itof-opcode", itof_opcode},
        {"fp-eq-opcode", fp_eq_opcode},
        {"fp-ne-opcode", fp_ne_opcode},
        {"fp-gt-opcode", fp_gt_opcode},
        {"fp-lt-opcode", fp_lt_opcode},
        {"fp-ge-opcode", fp_ge_opcode},
        {"fp-le-opcode", fp_le_opcode},
    };
    for (auto [name, opcode] : opcodes) define_constant(name, opcode);
    define_constant("branch-opcode", Any(branch_opcode));
}

void declare_encoder() {
    define_register_names();
    define_opcodes();
    define<type_to_load_op>("type->load-op");
    define<type_to_store_op>("type->store-op");
    define<check_reg>("check-reg");
    define<emit_int>("emit-int");
    define<fits_8_bits>("8bit?");
    define<emit_modrm_indoff>("emit-modrm-indoff");
    define<emit_modrm_indix>("emit-modrm-indix");
    define<movl_imm_reg>("movl-imm-reg");
    define<movl_indoff_reg>("movl-indoff-reg");
    define<movl_reg_indoff>("movl-reg-indoff");
    define<movl_reg_reg>("movl-reg-reg");
    define<movl_indix_reg>("movl-indix-reg");
    define<movl_reg_indix>("movl-reg-indix");
    define<pushl_reg>("pushl-reg");
    define<popl_reg>("popl-reg");
    define<is_shift_opcode>("shift-opcode?");
    define<alu_reg_imm>("alu-reg-imm");
    define<alu_reg_reg>("alu-reg-reg");
    define<generate_arith_call>("generate-arith-call");
    define<branch_instruction>("branch-instruction");
}

}  // namespace vorn
