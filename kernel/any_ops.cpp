#include "kernel/any_ops.h"

#include "kernel/examiner.h"
#include "runtime/faults.h"
#include "runtime/float_math.h"
#include "runtime/runtime.h"

namespace vorn {

// Checks that both are numbers.
static bool either_is_float(Any a, Any b) {
    if (!is_numeric(a.type)) fail(a, " is not a number");
    if (!is_numeric(b.type)) fail(b, " is not a number");
    return a.is<float>() || b.is<float>();
}

// A word takes part by the int it holds, as it does in the integer operations, and not as the bits of a
// float.
static float float_operand(Any value) {
    return value.is<Word>() ? static_cast<float>(from_word<int>(value.value)) : value.as<float>();
}

Any add_any(Any a, Any b) {
    if (either_is_float(a, b)) return float_add(float_operand(a), float_operand(b));
    return a.as<int>() + b.as<int>();
}

Any sub_any(Any a, Any b) {
    if (either_is_float(a, b)) return float_subtract(float_operand(a), float_operand(b));
    return a.as<int>() - b.as<int>();
}

Any mul_any(Any a, Any b) {
    if (either_is_float(a, b)) return float_multiply(float_operand(a), float_operand(b));
    return a.as<int>() * b.as<int>();
}

int int_quotient(int dividend, int divisor) {
    if (divisor == 0) division_by_zero();
    return divisor == -1 ? -dividend : dividend / divisor;
}

int int_remainder(int dividend, int divisor) { return dividend - int_quotient(dividend, divisor) * divisor; }

Any div_any(Any a, Any b) {
    if (either_is_float(a, b)) return float_divide(float_operand(a), float_operand(b));
    return int_quotient(a.as<int>(), b.as<int>());
}

template <class Operation>
static Any integer_operation(const char* name, Any a, Any b, const Operation& operation) {
    if (either_is_float(a, b)) fail(name, " called on a float; it takes integers");
    return static_cast<int>(operation(a.as<int>(), b.as<int>()));
}

static int shift_count(int count) { return count & (word_bits - 1); }

Any rem_any(Any a, Any b) { return integer_operation("%", a, b, int_remainder); }

Any and_any(Any a, Any b) {
    return integer_operation("bit-and", a, b, [](int x, int y) { return x & y; });
}

Any or_any(Any a, Any b) {
    return integer_operation("bit-or", a, b, [](int x, int y) { return x | y; });
}

Any xor_any(Any a, Any b) {
    return integer_operation("bit-xor", a, b, [](int x, int y) { return x ^ y; });
}

Any sll_any(Any a, Any b) {
    return integer_operation("bit-sll", a, b, [](unsigned x, int y) { return x << shift_count(y); });
}

Any srl_any(Any a, Any b) {
    return integer_operation("bit-srl", a, b, [](unsigned x, int y) { return x >> shift_count(y); });
}

Any sra_any(Any a, Any b) {
    return integer_operation("bit-sra", a, b, [](int x, int y) { return x >> shift_count(y); });
}

int eq_any(Any a, Any b) {
    return either_is_float(a, b) ? float_equal(float_operand(a), float_operand(b))
                                 : a.as<int>() == b.as<int>();
}

int lt_any(Any a, Any b) {
    return either_is_float(a, b) ? float_less(float_operand(a), float_operand(b)) : a.as<int>() < b.as<int>();
}

// Not "not less" for floats, which a NaN is neither less than, nor greater than, nor equal to.
int le_any(Any a, Any b) {
    return either_is_float(a, b) ? float_less_or_equal(float_operand(a), float_operand(b))
                                 : a.as<int>() <= b.as<int>();
}

int ne_any(Any a, Any b) { return !eq_any(a, b); }
int gt_any(Any a, Any b) { return lt_any(b, a); }
int ge_any(Any a, Any b) { return le_any(b, a); }

[[noreturn]] static void refuse_indexing(Any value) {
    fail("Can't index into an object of type ", value.type);
}

Any aref_any(Any array, int index) {
    if (auto* type = type_as<ArrayType>(array.type)) return get_array_element(type, index, array.value, true);
    if (auto* type = type_as<StaticArrayType>(array.type))
        return get_static_array_element(type, index, array.value, true);
    refuse_indexing(array);
}

Any aset_any(Any array, int index, Any value) {
    if (auto* type = type_as<ArrayType>(array.type))
        return set_array_element(type, index, array.value, value, true);
    if (auto* type = type_as<StaticArrayType>(array.type))
        return set_static_array_element(type, index, array.value, value, true);
    refuse_indexing(array);
}

Any any_cast(Any value, Type* type) {
    return is_any(type) ? value : cast_to_any(cast_from_any(value, type), type);
}

Vector* copy_vector(Vector* vector) { return resized(vector, vector->length); }

Any copy_any(Any value, Area* area) {
    Type* type = value.type;
    if (!value.is_true()) return value;
    if (is_class(type)) {  // the whole object, held by the same part
        auto* part = from_word<Object*>(value.value);
        const Any copied = copy_instance(area, type, whole_object(part));
        return {copied.type, copied.value + method_table(part)->offset};
    }
    if (type_as<ArrayType>(type)) return copy_array(area, type, value.value, array_length_any(value));
    if (type_as<StaticArrayType>(type)) return copy_static_array(area, type, value.value);
    if (type_as<ProcType>(type)) return copy_procedure(area, type, value.value);
    return value;
}

static Any copy(Any value, Key<Area*, "area"> area) { return copy_any(value, area.value()); }

void declare_any_ops() {
    define<add_any>("add-any");
    define<sub_any>("sub-any");
    define<mul_any>("mul-any");
    define<div_any>("div-any");
    define<rem_any>("rem-any");
    define<and_any>("and-any");
    define<or_any>("or-any");
    define<xor_any>("xor-any");
    define<sll_any>("sll-any");
    define<srl_any>("srl-any");
    define<sra_any>("sra-any");
    define<eq_any>("eq-any");
    define<lt_any>("lt-any");
    define<ne_any>("ne-any");
    define<gt_any>("gt-any");
    define<le_any>("le-any");
    define<ge_any>("ge-any");
    define<array_length_any>("array-length-any");
    define<aref_any>("aref-any");
    define<aset_any>("aset-any");
    define<any_cast>("any-cast");
    define<copy_vector>("copy-vector", BA_PUBLIC);
    define<copy>("copy", BA_PUBLIC);
    define<copy_instance>("copy-instance");
    define<copy_array>("copy-array");
    define<copy_static_array>("copy-static-array");
    define<copy_procedure>("copy-procedure");
}

}  // namespace vorn
