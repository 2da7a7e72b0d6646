#include "elaborate/x86/moves.h"

#include "elaborate/x86/file_state.h"
#include "runtime/runtime.h"

namespace vorn {

Operand* immediate(ProcState* ps, int value) { return value ? ps->scratch<Immediate>(value) : zero_operand; }

Operand* compute(ProcState* ps, int opcode, Operand* left, Operand* right) {
    Operand* result = ps->new_temp(type_of<int>());
    ps->add<AluInst>(opcode, left, right, result);
    return result;
}

void jump_if(ProcState* ps, Operand* left, int condition, Operand* right, LabelInst* label) {
    ps->add<ConditionalInst>(condition, left, right, label);
}

void generate_move(ProcState* ps, Operand* source, Operand* destination, Type* type) {
    ps->add<MoveInst>(source, destination);
    if (is_any(type)) ps->add<MoveInst>(source->paired_any(), destination->paired_any());
}

static Operand* byte_offset(ProcState* ps, int bit_offset) { return immediate(ps, bit_offset / 8); }

static Operand* offset_of_word_holding(ProcState* ps, int bit_offset) {
    return byte_offset(ps, bit_offset & -word_bits);
}

static void load_bit(ProcState* ps, Operand* base, int bit_offset, Operand* destination) {
    Operand* word = ps->new_temp(type_of<int>());
    ps->add<LoadInst>(ld_opcode, base, offset_of_word_holding(ps, bit_offset), word);
    ps->add<AluInst>(srl_opcode, word, immediate(ps, bit_offset % word_bits), word);
    ps->add<AluInst>(and_opcode, word, one_operand, destination);
}

static void store_bit(ProcState* ps, Operand* value, Operand* base, int bit_offset) {
    const int position = bit_offset % word_bits;
    Operand* offset = offset_of_word_holding(ps, bit_offset);
    Operand* word = ps->new_temp(type_of<int>());
    ps->add<LoadInst>(ld_opcode, base, offset, word);
    ps->add<AluInst>(and_opcode, word, immediate(ps, ~(1 << position)), word);
    Operand* bit = compute(ps, and_opcode, value, one_operand);
    ps->add<AluInst>(sll_opcode, bit, immediate(ps, position), bit);
    ps->add<AluInst>(or_opcode, word, bit, bit);
    ps->add<StoreInst>(st_opcode, bit, base, offset);
}

void generate_fixed_load(ProcState* ps, Operand* base, int bit_offset, Operand* destination, Type* type) {
    if (type == type_of<bool>()) return load_bit(ps, base, bit_offset, destination);
    ps->add<LoadInst>(type_to_load_op(type), base, byte_offset(ps, bit_offset), destination);
    if (is_any(type))
        ps->add<LoadInst>(ld_opcode, base, byte_offset(ps, bit_offset + word_bits),
                          destination->paired_any());
}

void generate_fixed_store(ProcState* ps, Operand* value, Operand* base, int bit_offset, Type* type) {
    if (type == type_of<bool>()) return store_bit(ps, value, base, bit_offset);
    ps->add<StoreInst>(type_to_store_op(type), value, base, byte_offset(ps, bit_offset));
    if (is_any(type))
        ps->add<StoreInst>(st_opcode, value->paired_any(), base, byte_offset(ps, bit_offset + word_bits));
}

void generate_indexed_load(ProcState* ps, Operand* base, Operand* byte_index, Operand* destination,
                           Type* type) {
    if (is_any(type))
        generate_fixed_load(ps, compute(ps, add_opcode, base, byte_index), 0, destination, type);
    else
        ps->add<LoadInst>(type_to_load_op(type), base, byte_index, destination);
}

void generate_indexed_store(ProcState* ps, Operand* value, Operand* base, Operand* byte_index, Type* type) {
    if (is_any(type))
        generate_fixed_store(ps, value, compute(ps, add_opcode, base, byte_index), 0, type);
    else
        ps->add<StoreInst>(type_to_store_op(type), value, base, byte_index);
}

static Type* in_whole_words(Type* type) { return is_any(type) ? type : type_of<Word>(); }

Operand* load_variable(ProcState* ps, Operand* base, int bit_offset, Type* type) {
    Operand* value = ps->new_temp(type);
    generate_fixed_load(ps, base, bit_offset, value, in_whole_words(type));
    return value;
}

void store_variable(ProcState* ps, Operand* value, Operand* base, int bit_offset, Type* type) {
    generate_fixed_store(ps, value, base, bit_offset, in_whole_words(type));
}

Operand* constant_operand(ProcState* ps, Any value, Symbol* name) {
    if (value.is_void()) return zero_operand;
    Binding* slot = ps->fstate->add_global(name, value.type, value);
    return load_variable(ps, ps->load_top_level_env(), slot->offset, slot->type);
}

Operand* type_operand(ProcState* ps, Type* type) { return constant_operand(ps, type); }

void call_address(ProcState* ps, Word address, std::initializer_list<Operand*> words) {
    int position = 0;
    for (Operand* word : words) ps->add<MoveInst>(word, ps->argout(position++, type_of<Word>()));
    ps->add<CallAbsoluteInst>(static_cast<int>(address));
}

static void move_returned_any(ProcState* ps, Operand* destination) {
    ps->add<MoveInst>(hidden_ret_type, destination);
    ps->add<MoveInst>(hidden_ret_value, destination->paired_any());
}

Operand* take_result(ProcState* ps, Type* type, Operand* destination) {
    if (!destination) destination = ps->new_temp(type);
    if (is_any(type))
        move_returned_any(ps, destination);
    else
        ps->add<MoveInst>(returned_value_register, destination);
    return destination;
}

static int internal_code_address(Word cell) { return *from_word<int*>(cell); }

void declare_moves() {
    define<generate_move>("generate-move");
    define<generate_fixed_load>("generate-fixed-load");
    define<generate_fixed_store>("generate-fixed-store");
    define<generate_indexed_load>("generate-indexed-load");
    define<generate_indexed_store>("generate-indexed-store");
    define<move_returned_any>("move-returned-any");
    define<type_operand>("type-operand");
    define<internal_code_address>("internal-code-address");
}

}  // namespace vorn
