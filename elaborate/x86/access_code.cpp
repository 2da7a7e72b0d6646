// Code for array elements and fields. A null array or instance is left to the fault handler.
#include "elaborate/nodes/access_nodes.h"
#include "elaborate/x86/linearize.h"
#include "runtime/runtime.h"

namespace vorn {

static void error_index_out_of_bounds() { error("Array index out of bounds"); }
static void error_static_array_store() { error("Can't store into static array type"); }

// The comparisons are unsigned, so a negative index fails too.
static void emit_array_bounds_check(ProcState* ps, Operand* array, Operand* index) {
    Operand* length = load_variable(ps, array, 0, type_of<Word>());
    skip_if(ps, length, gtu_opcode, index, [&] { call_routine<error_index_out_of_bounds>(ps, {}); });
}

static void emit_static_array_bounds_check(ProcState* ps, Operand* index, int length) {
    skip_if(ps, index, ltu_opcode, immediate(ps, length),
            [&] { call_routine<error_index_out_of_bounds>(ps, {}); });
}

// A static array lies inline in whatever holds it. Its value is its address, and it cannot be replaced.
static bool lies_inline(Type* type) { return type_as<StaticArrayType>(type); }

namespace {

// An element whose array and index have been evaluated.
class Element {
public:
    Element(ProcState* ps, Node* array_node, Node* index_node)
        : ps(ps),
          fixed(type_as<StaticArrayType>(array_node->type)),
          held_array(hold(ps, array_node, array_node->type)),
          held_index(hold(ps, index_node, type_of<int>())) {}

    Operand* array() { return held_array.get(); }

    Operand* checked_offset(Type* element_type) {
        check_bounds();
        if (lies_inline(element_type))
            return past_length_word(
                compute(ps, mul_opcode, index(), immediate(ps, element_type->immediate_size / 8)));
        Operand* shift = array_index_shift(element_type);
        return past_length_word(shift == zero_operand ? index() : compute(ps, sll_opcode, index(), shift));
    }

    // Bits are packed 32 to a word.
    Operand* checked_offset_of_word() {
        check_bounds();
        return past_length_word(
            compute(ps, sll_opcode, compute(ps, srl_opcode, index(), immediate(ps, 5)), two_operand));
    }
    Operand* position_in_word() { return compute(ps, and_opcode, index(), immediate(ps, word_bits - 1)); }

private:
    Operand* index() { return held_index.get(); }

    void check_bounds() {
        if (fixed)
            emit_static_array_bounds_check(ps, index(), fixed->length);
        else
            emit_array_bounds_check(ps, array(), index());
    }

    Operand* past_length_word(Operand* offset) {
        return fixed ? offset : compute(ps, add_opcode, offset, bpw_operand);
    }

    ProcState* ps;
    StaticArrayType* fixed;
    HeldValue held_array;
    HeldValue held_index;
};

}  // namespace

static Operand* load_element(ProcState* ps, Operand* array, Operand* offset, Type* type) {
    if (lies_inline(type)) return compute(ps, add_opcode, array, offset);
    Operand* value = ps->new_temp(type);
    generate_indexed_load(ps, array, offset, value, type);
    return value;
}

static Operand* generate_bit_aref(ArefNode* self, ProcState* ps) {
    Element element(ps, self->array, self->index);
    Operand* word = load_element(ps, element.array(), element.checked_offset_of_word(), type_of<Word>());
    return compute(ps, and_opcode, compute(ps, srl_opcode, word, element.position_in_word()), one_operand);
}

static Operand* generate_bit_aset(AsetNode* self, ProcState* ps) {
    Element element(ps, self->array, self->index);
    Operand* value = value_as(ps, self->value, self->type);
    Operand* offset = element.checked_offset_of_word();
    Operand* position = element.position_in_word();
    Operand* word = load_element(ps, element.array(), offset, type_of<Word>());
    Operand* others =
        compute(ps, xor_opcode, compute(ps, sll_opcode, one_operand, position), immediate(ps, -1));
    Operand* bit = compute(ps, sll_opcode, compute(ps, and_opcode, value, one_operand), position);
    word = compute(ps, or_opcode, compute(ps, and_opcode, word, others), bit);
    generate_indexed_store(ps, word, element.array(), offset, type_of<Word>());
    return value;
}

// What a narrow field or element holds of the value that was stored there, for a `set` whose value is used.
static Operand* as_stored(ProcState* ps, Operand* value, Type* type, int cont) {
    return cont == normal_cont && is_narrow(type) ? narrow(ps, value, nullptr, type) : value;
}

static Operand* linearize_aref(ArefNode* self, ProcState* ps, int) {
    if (self->type == type_of<bool>()) return self->generate_bit_aref(ps);
    Element element(ps, self->array, self->index);
    return load_element(ps, element.array(), element.checked_offset(self->type), self->type);
}

static Operand* linearize_aset(AsetNode* self, ProcState* ps, int cont) {
    if (self->type == type_of<bool>()) return as_stored(ps, self->generate_bit_aset(ps), self->type, cont);
    Element element(ps, self->array, self->index);
    Operand* value = value_as(ps, self->value, self->type);
    Operand* offset = element.checked_offset(self->type);
    if (lies_inline(self->type))
        call_routine<error_static_array_store>(ps, {});
    else
        generate_indexed_store(ps, value, element.array(), offset, self->type);
    return as_stored(ps, value, self->type, cont);
}

static Operand* linearize_get_slot(GetSlotNode* self, ProcState* ps, int) {
    Operand* instance = value_of(ps, self->inst);
    if (lies_inline(self->type)) {
        // Reading the header makes a null instance fault here, not wherever the address is used.
        load_variable(ps, instance, -word_bits, type_of<Word>());
        return compute(ps, add_opcode, instance, immediate(ps, self->bit_offset / 8));
    }
    Operand* value = ps->new_temp(self->type);
    generate_fixed_load(ps, instance, self->bit_offset, value, self->type);
    return value;
}

static Operand* linearize_set_slot(SetSlotNode* self, ProcState* ps, int cont) {
    HeldValue instance = hold(ps, self->inst, self->inst->type);
    Operand* value = value_as(ps, self->value, self->type);
    if (lies_inline(self->type))
        call_routine<error_static_array_store>(ps, {});
    else
        generate_fixed_store(ps, value, instance.get(), self->bit_offset, self->type);
    return as_stored(ps, value, self->type, cont);
}

void declare_access_code() {
    Class<"aref-node", ArefNode>(reopen)
        .override<linearize_aref>("linearize")
        .override<generate_bit_aref>("generate-bit-aref");
    Class<"aset-node", AsetNode>(reopen)
        .override<linearize_aset>("linearize")
        .override<generate_bit_aset>("generate-bit-aset");
    generate_with<"get-slot-node", linearize_get_slot>();
    generate_with<"set-slot-node", linearize_set_slot>();
    define<emit_array_bounds_check>("emit-array-bounds-check");
    define<emit_static_array_bounds_check>("emit-static-array-bounds-check");
}

}  // namespace vorn
