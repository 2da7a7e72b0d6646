#include "elaborate/x86/operands.h"

#include <cstddef>

#include "elaborate/x86/instructions.h"
#include "runtime/runtime.h"

namespace vorn {

Operand *zero_operand, *one_operand, *two_operand, *three_operand, *bpw_operand;
Operand *return_register, *returned_value_register;
Operand* rest_arg_address;
Operand *hidden_ret_address, *hidden_ret_type, *hidden_ret_value;

// Offsets from the frame pointer, in bytes.
constexpr int first_argument_offset = 8;
constexpr int any_ret_offset = -8;
constexpr int temp_offset = -12;

static int last_local_offset(ProcState*) { return temp_offset - word_bytes; }
static int local_offset(ProcState* ps) { return temp_offset - word_bytes * ps->local_slots; }
static int stack_alloc_offset(ProcState* ps) { return local_offset(ps) - word_bytes * ps->stack_alloc_slots; }
static int rest_arg_offset(ProcState* ps) { return stack_alloc_offset(ps) - word_bytes * ps->out_rest_slots; }
static int out_param_offset(ProcState* ps) { return rest_arg_offset(ps) - word_bytes * ps->out_param_slots; }

int frame_size(ProcState* ps) { return -out_param_offset(ps); }

static int offset_of(ArgIn* word, ProcState*) { return first_argument_offset + word_bytes * word->number; }
static int offset_of(ArgOut* word, ProcState* ps) { return out_param_offset(ps) + word_bytes * word->number; }
static int offset_of(RestArg* word, ProcState* ps) { return rest_arg_offset(ps) + word_bytes * word->number; }
static int offset_of(Local* word, ProcState* ps) { return last_local_offset(ps) - word_bytes * word->number; }
static int offset_of(RestArgAddr*, ProcState* ps) { return rest_arg_offset(ps); }
static int offset_of(HiddenRet*, ProcState*) { return any_ret_offset; }

static int offset_of(StackAllocated* block, ProcState* ps) {
    return stack_alloc_offset(ps) + word_bytes * block->number;
}

Operand* array_index_shift(Type* element) {
    switch (element->immediate_size) {
        case 8: return zero_operand;
        case 16: return one_operand;
        case 32: return two_operand;
    }
    if (!is_any(element)) fail("unhandled shift size");
    return three_operand;
}

// What an operand does unless its kind knows better.

static Operand* not_paired(Operand*) { fail("Compiler error: Any operation is not paired"); }
static void cannot_load(Operand*, ProcState*, int) { fail("No load method!"); }
static void cannot_store(Operand*, ProcState*, int) { fail("No store method!"); }

constexpr int x87_float = 0xD9, x87_integer = 0xDB;
constexpr int eax_with_frame = 0x85, x87_push_from_frame = 0x85, x87_pop_to_frame = 0x9D;

static void emit_on_temp_word(ProcState* ps, int opcode, int modrm) {
    emit_bytes(ps, {opcode, modrm});
    emit_int(ps->code->codebuf, temp_offset);
}

template <int x87_format>
static void push_on_x87(Operand* self, ProcState* ps) {
    self->load(ps, reg_eax);
    emit_on_temp_word(ps, movl_reg_mem_opcode, eax_with_frame);
    emit_on_temp_word(ps, x87_format, x87_push_from_frame);
}

template <int x87_format>
static void pop_from_x87(Operand* self, ProcState* ps) {
    emit_on_temp_word(ps, x87_format, x87_pop_to_frame);
    movl_indoff_reg(ps, reg_fp, temp_offset, reg_eax);
    self->store(ps, reg_eax);
}

// Words of the frame.

static void init(Operand* self, int number) { self->number = number; }

template <class Kind>
static void load_word(Kind* self, ProcState* ps, int reg) {
    movl_indoff_reg(ps, reg_fp, offset_of(self, ps), reg);
}

template <class Kind>
static void store_word(Kind* self, ProcState* ps, int reg) {
    movl_reg_indoff(ps, reg, reg_fp, offset_of(self, ps));
}

template <class Kind>
static void load_address(Kind* self, ProcState* ps, int reg) {
    alu_reg_imm(ps, add_opcode, reg_fp, offset_of(self, ps), reg);
}

template <class Half>
static void init_pair(Paired<Half>* self, Area* area, int number) {
    self->number = number;
    self->value_op = make_in<Half>(area, number + 1);
}

template <class Half>
static Operand* value_half(Paired<Half>* self) {
    return self->value_op;
}

static void init_hidden_ret(HiddenRet* self, int access) { self->access = access; }

static void load_hidden_ret(HiddenRet* self, ProcState* ps, int reg) {
    switch (self->access) {
        case HiddenRet::type_word: return load_word(self, ps, reg);
        case HiddenRet::value_word: return movl_indoff_reg(ps, reg_fp, any_ret_offset + word_bytes, reg);
        default: return load_address(self, ps, reg);
    }
}

// Registers and constants.

static void load_register(HardRegister* self, ProcState* ps, int reg) {
    if (reg != self->number) movl_reg_reg(ps, self->number, reg);
}

static void store_register(HardRegister* self, ProcState* ps, int reg) {
    if (reg != self->number) movl_reg_reg(ps, reg, self->number);
}

static void load_immediate(Immediate* self, ProcState* ps, int reg) {
    if (self->number == 0)
        alu_reg_reg(ps, xor_opcode, reg, reg);
    else
        movl_imm_reg(ps, self->number, reg);
}

static Any immediate_value(Immediate* self) { return self->number; }

// So zero is also the void pair.
static Operand* same_in_both_halves(Immediate* self) { return self; }

template <Name name, class Half>
static void declare_pair() {
    Class<name, Paired<Half>, Half>()
        .field("value-op", &Paired<Half>::value_op)
        .template init<init_pair<Half>>()
        .template override<value_half<Half>>("paired-any");
}

static void declare_operand_classes() {
    Class<"Operand", Operand>()
        .field("number", &Operand::number)
        .method<&Operand::paired_any, not_paired>("paired-any")
        .method<&Operand::immediate_value, do_nothing>("immediate-value")
        .method<&Operand::load, cannot_load>("load")
        .method<&Operand::store, cannot_store>("store")
        .method<&Operand::fpload_from_int, push_on_x87<x87_integer>>("fpload-from-int")
        .method<&Operand::fpload_from_fp, push_on_x87<x87_float>>("fpload-from-fp")
        .method<&Operand::fpstore_to_fp, pop_from_x87<x87_float>>("fpstore-to-fp")
        .method<&Operand::fpstore_to_int, pop_from_x87<x87_integer>>("fpstore-to-int");
    Class<"HardRegister", HardRegister, Operand>()
        .init<init>()
        .override<load_register>("load")
        .override<store_register>("store");
    Class<"Immediate", Immediate, Operand>()
        .init<init>()
        .override<same_in_both_halves>("paired-any")
        .override<immediate_value>("immediate-value")
        .override<load_immediate>("load");
    Class<"ArgIn", ArgIn, Operand>()
        .init<init>()
        .override<load_word<ArgIn>>("load")
        .override<store_word<ArgIn>>("store");
    Class<"Local", Local, Operand>()
        .init<init>()
        .override<load_word<Local>>("load")
        .override<store_word<Local>>("store");
    Class<"ArgOut", ArgOut, Operand>().init<init>().override<store_word<ArgOut>>("store");
    Class<"RestArg", RestArg, Operand>().init<init>().override<store_word<RestArg>>("store");
    declare_pair<"PairedArgIn", ArgIn>();
    declare_pair<"PairedLocal", Local>();
    declare_pair<"PairedArgOut", ArgOut>();
    declare_pair<"PairedRestArg", RestArg>();
    Class<"RestArgAddr", RestArgAddr, Operand>().override<load_address<RestArgAddr>>("load");
    Class<"StackAllocated", StackAllocated, Operand>().init<init>().override<load_address<StackAllocated>>(
        "load");
    Class<"HiddenRet", HiddenRet, Operand>()
        .field("access", &HiddenRet::access)
        .init<init_hidden_ret>()
        .override<load_hidden_ret>("load");
}

static Operand* define_operand(const char* name, Operand* operand) {
    define_constant(name, operand);
    return operand;
}

void declare_operands() {
    declare_operand_classes();

    zero_operand = define_operand("zero-operand", make<Immediate>(0));
    one_operand = define_operand("one-operand", make<Immediate>(1));
    two_operand = define_operand("two-operand", make<Immediate>(2));
    three_operand = define_operand("three-operand", make<Immediate>(3));
    bpw_operand = define_operand("bpw-operand", make<Immediate>(word_bytes));
    return_register = define_operand("return-register", make<HardRegister>(reg_eax));
    returned_value_register = define_operand("returned-value-register", make<HardRegister>(reg_eax));
    rest_arg_address = define_operand("rest-arg-address", make<RestArgAddr>());
    hidden_ret_address = define_operand("hidden-ret-address", make<HiddenRet>(HiddenRet::address));
    hidden_ret_type = define_operand("hidden-ret-type", make<HiddenRet>(HiddenRet::type_word));
    hidden_ret_value = define_operand("hidden-ret-value", make<HiddenRet>(HiddenRet::value_word));

    static_assert(offsetof(Binding, initial_value) * 8 == binding_value_offset);
    static_assert(offsetof(Type, master) * 8 == type_master_offset);
    define_constant("any-ret-offset", any_ret_offset);
    define_constant("temp-offset", temp_offset);
    define_constant("binding-value-offset", binding_value_offset);
    define_constant("binding-value-value-offset", binding_value_value_offset);
    define_constant("type-master-offset", type_master_offset);

    define<frame_size>("frame-size");
    define<last_local_offset>("last-local-offset");
    define<local_offset>("local-offset");
    define<stack_alloc_offset>("stack-alloc-offset");
    define<rest_arg_offset>("rest-arg-offset");
    define<out_param_offset>("out-param-offset");
    define<array_index_shift>("array-index-shift");
}

}  // namespace vorn
