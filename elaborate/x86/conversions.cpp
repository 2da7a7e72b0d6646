#include "elaborate/scopes/compile_errors.h"
#include "elaborate/x86/linearize.h"
#include "kernel/access.h"
#include "runtime/runtime.h"

namespace vorn {

static Operand* cast_maybe_move(ProcState* ps, Operand* source, Operand* destination, Type* type) {
    if (!destination) return source;
    generate_move(ps, source, destination, type);
    return destination;
}

static bool has_user_cast(Type* target) { return is_class(target) && get_binding_1(target, "cast-to"_sym); }

static Operand* try_user_cast(Node* node, ProcState* ps, Operand* source, Operand* destination, Type* from,
                              Type* to) {
    if (!has_user_cast(to)) parse_error(node, "Bad cast from ", written_type(from), " to ", written_type(to));
    call_routine<user_cast>(ps, {type_operand(ps, from), source, type_operand(ps, to)});
    return take_result(ps, to, destination);
}

static Operand* cast_to_further_base(ProcState* ps, Operand* source, Operand* destination, int offset) {
    if (!destination) destination = ps->new_temp(type_of<Object*>());
    choose(
        ps, [&](LabelInst* if_null) { jump_if(ps, source, eq_opcode, zero_operand, if_null); },
        [&] { ps->add<AluInst>(add_opcode, source, immediate(ps, offset), destination); },
        [&] { ps->add<MoveInst>(zero_operand, destination); });
    return destination;
}

static Operand* cast_object(Node* node, ProcState* ps, Operand* source, Operand* destination, Type* from,
                            Type* to) {
    if (subclass_of(to, from) >= 0) {
        call_routine<checked_downcast>(ps, {source, type_operand(ps, from), type_operand(ps, to)});
        return take_result(ps, to, destination);
    }
    const int offset = subclass_of(from, to);
    if (offset < 0) return try_user_cast(node, ps, source, destination, from, to);
    if (offset == 0) return cast_maybe_move(ps, source, destination, to);
    return cast_to_further_base(ps, source, destination, offset);
}

static Operand* maybe_cast_object(Node* node, ProcState* ps, Operand* source, Operand* destination,
                                  Type* from, Type* to) {
    if (from == to) return cast_maybe_move(ps, source, destination, from);
    if (!from) return zero_operand;
    return cast_object(node, ps, source, destination, from, to);
}

Operand* narrow(ProcState* ps, Operand* source, Operand* destination, Type* type) {
    if (const Any constant = source->immediate_value(); !constant.is_void())
        return cast_maybe_move(ps, immediate(ps, narrowed(constant.as<int>(), type)), destination, type);
    if (!destination) destination = ps->new_temp(type);
    if (type == type_of<bool>() || type == type_of<char>()) {
        const int mask = (1 << type->immediate_size) - 1;
        ps->add<AluInst>(and_opcode, source, immediate(ps, mask), destination);
    } else {
        Operand* spare_bits = immediate(ps, word_bits - type->immediate_size);
        ps->add<AluInst>(sll_opcode, source, spare_bits, destination);
        ps->add<AluInst>(sra_opcode, destination, spare_bits, destination);
    }
    return destination;
}

static Operand* cast_number(ProcState* ps, Operand* source, Operand* destination, Type* from, Type* to) {
    if (from != type_of<float>() && to != type_of<float>())
        return cast_maybe_move(ps, source, destination, from);
    if (!destination) destination = ps->new_temp(to);
    ps->add<FpConvertInst>(to == type_of<float>() ? itof_opcode : ftoi_opcode, source, destination);
    return destination;
}

static Operand* box(ProcState* ps, Operand* source, Operand* destination, Type* from) {
    if (from) {
        call_routine<cast_to_any>(ps, {hidden_ret_address, source, type_operand(ps, from)});
        return take_result(ps, type_of<Any>(), destination);
    }
    return cast_maybe_move(ps, zero_operand, destination, type_of<Any>());
}

static Operand* unbox(ProcState* ps, Operand* source, Operand* destination, Type* to) {
    call_routine<cast_from_any>(ps, {source, source->paired_any(), type_operand(ps, to)});
    return take_result(ps, to, destination);
}

static bool takes_bits_as_they_are(Type* from, Type* to) {
    return !from || from == type_of<Word>() || to == type_of<Word>();
}

Operand* convert(Node* node, ProcState* ps, Operand* source, Operand* destination, Type* from, Type* to) {
    if (from == to) return cast_maybe_move(ps, source, destination, from);
    if (!to) parse_error(node, "Cast to void");
    if (is_any(from)) return unbox(ps, source, destination, to);
    if (is_any(to)) return box(ps, source, destination, from);
    if (takes_bits_as_they_are(from, to)) return cast_maybe_move(ps, source, destination, from);
    if (is_class(from) && is_class(to)) return cast_object(node, ps, source, destination, from, to);
    if (is_numeric(from) && is_numeric(to)) return cast_number(ps, source, destination, from, to);
    return try_user_cast(node, ps, source, destination, from, to);
}

bool can_convert(Type* from, Type* to) {
    if (from == to || !to) return from == to;
    return is_any(from) || is_any(to) || takes_bits_as_they_are(from, to) || subclass_of(from, to) >= 0 ||
           subclass_of(to, from) >= 0 || (is_numeric(from) && is_numeric(to)) || has_user_cast(to);
}

Operand* maybe_cast(ProcState* ps, Node* node, Operand* destination, Type* from, Type* to) {
    return convert(node, ps, value_of(ps, node), destination, from, to);
}

Operand* value_kept_as(ProcState* ps, Node* node, Type* type, Operand* destination) {
    Operand* value = value_as(ps, node, type, destination);
    return is_narrow(type) ? narrow(ps, value, destination, type) : value;
}

void declare_conversions() {
    define<cast_maybe_move>("cast-maybe-move");
    define<maybe_cast>("maybe-cast");
    define<try_user_cast>("try-user-cast");
    define<maybe_cast_object>("maybe-cast-object");
    define<cast_object>("cast-object");
}

}  // namespace vorn
