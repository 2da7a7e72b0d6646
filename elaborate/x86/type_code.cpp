// Code for casts, and for the questions that can be asked about a value.
#include "elaborate/nodes/type_nodes.h"
#include "elaborate/scopes/compile_errors.h"
#include "elaborate/x86/linearize.h"
#include "kernel/any_ops.h"
#include "runtime/runtime.h"

namespace vorn {

static Operand* cast_to_computed_type(CastNode* self, ProcState* ps) {
    HeldValue target = hold(ps, self->to_type, type_of<Type*>());
    Operand* value = value_as(ps, self->value, type_of<Any>());
    call_routine<cast_to_type>(ps, {hidden_ret_address, value, value->paired_any(), target.get()});
    return take_result(ps, type_of<Any>());
}

static Operand* linearize_cast(CastNode* self, ProcState* ps, int) {
    Type* from = self->value->type;
    Type* to = self->to_type->constant_type();
    if (!to) return cast_to_computed_type(self, ps);
    if (!from || from == to || !(is_class(from) || is_class(to))) return value_kept_as(ps, self->value, to);

    // By way of `any` it is the object's own class that decides, so a cast can go across the hierarchy.
    Operand* boxed = value_as(ps, self->value, type_of<Any>());
    return convert(self, ps, boxed, nullptr, type_of<Any>(), to);
}

static Operand* type_of_reference(ProcState* ps, Operand* reference, Type* declared) {
    if (!is_class(declared) || declared->sterile) return type_operand(ps, declared);
    Operand* table = load_variable(ps, reference, -word_bits, type_of<Word>());
    return load_variable(ps, table, offsetof(MethodTable, type) * 8, type_of<Type*>());
}

static Operand* linearize_typeof(TypeofNode* self, ProcState* ps, int) {
    Operand* value = value_of(ps, self->value);
    Type* declared = self->value->type;
    if (is_any(declared)) return value;
    if (!declared || is_numeric(declared)) return type_operand(ps, declared);

    Operand* result = ps->new_temp(self->type);
    ps->add<MoveInst>(zero_operand, result);
    skip_if(ps, value, eq_opcode, zero_operand,
            [&] { ps->add<MoveInst>(type_of_reference(ps, value, declared), result); });
    return result;
}

static Operand* linearize_valueof(ValueofNode* self, ProcState* ps, int) {
    return value_as(ps, self->value, type_of<Any>())->paired_any();
}

static Operand* linearize_word_deref(WordDerefNode* self, ProcState* ps, int) {
    return load_variable(ps, value_as(ps, self->pointer, type_of<Word>()), 0, type_of<Word>());
}

static Operand* linearize_array_length(ArrayLengthNode* self, ProcState* ps, int) {
    Operand* array = value_of(ps, self->array);
    if (auto* fixed = type_as<StaticArrayType>(self->array->type)) return immediate(ps, fixed->length);
    return load_variable(ps, array, 0, type_of<int>());
}

static int test_isa(IsaNode* self, ProcState* ps, LabelInst* if_false) {
    HeldValue wanted = hold(ps, self->isa_type, type_of<Type*>());
    Operand* actual = value_as(ps, self->value, type_of<Any>());
    if (Type* known = self->isa_type->constant_type(); known && known->sterile) {
        jump_if(ps, wanted.get(), ne_opcode, actual, if_false);
    } else {
        call_routine<any_is_a>(ps, {wanted.get(), actual});
        jump_if(ps, returned_value_register, eq_opcode, zero_operand, if_false);
    }
    return true;
}

static int test_void(IsVoidNode* self, ProcState* ps, LabelInst* if_false) {
    Operand* value = value_of(ps, self->value);
    if (is_numeric(self->value->type)) parse_error(self, "void? applyed to numeric type");
    jump_if(ps, value, ne_opcode, zero_operand, if_false);
    return true;
}

void declare_type_code() {
    generate_with<"cast-node", linearize_cast>();
    generate_with<"typeof-node", linearize_typeof>();
    generate_with<"valueof-node", linearize_valueof>();
    generate_with<"word-deref-node", linearize_word_deref>();
    generate_with<"array-length-node", linearize_array_length>();
    Class<"isa-node", IsaNode>(reopen).override<test_isa>("boolean-op");
    Class<"void?-node", IsVoidNode>(reopen).override<test_void>("boolean-op");
}

}  // namespace vorn
