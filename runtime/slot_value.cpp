#include "runtime/slot_value.h"

#include "runtime/runtime.h"

namespace vorn {

// Shifts and not divisions, so that a negative offset rounds down.
static Word byte_address(Word base, int bit_offset) { return base + (bit_offset >> 3); }
static Word& word_with_bit(Word base, int bit_offset) { return from_word<Word*>(base)[bit_offset >> 5]; }
static Word bit_mask(int bit_offset) { return Word{1} << (bit_offset & (word_bits - 1)); }

template <class T>
static T& cell(Word base, int bit_offset) {
    return *from_word<T*>(byte_address(base, bit_offset));
}

Word host_load1(Word base, int bit_offset) {
    return (word_with_bit(base, bit_offset) & bit_mask(bit_offset)) != 0;
}
Word host_load8(Word base, int bit_offset) { return cell<std::uint8_t>(base, bit_offset); }
Word host_load16(Word base, int bit_offset) { return cell<std::int16_t>(base, bit_offset); }
Word host_load32(Word base, int bit_offset) { return cell<Word>(base, bit_offset); }
Any host_loadany(Word base, int bit_offset) { return cell<Any>(base, bit_offset); }

void host_store1(Word value, Word base, int bit_offset) {
    Word& word = word_with_bit(base, bit_offset);
    word = value & 1 ? word | bit_mask(bit_offset) : word & ~bit_mask(bit_offset);
}
void host_store8(Word value, Word base, int bit_offset) { cell<std::uint8_t>(base, bit_offset) = value; }
void host_store16(Word value, Word base, int bit_offset) { cell<std::uint16_t>(base, bit_offset) = value; }
void host_store32(Word value, Word base, int bit_offset) { cell<Word>(base, bit_offset) = value; }
void host_storeany(Any value, Word base, int bit_offset) { cell<Any>(base, bit_offset) = value; }

static Word load_word(Type* type, int bit_offset, Word base) {
    if (type == type_of<bool>()) return host_load1(base, bit_offset);
    if (type == type_of<char>()) return host_load8(base, bit_offset);
    if (type == type_of<std::int8_t>()) return cell<std::int8_t>(base, bit_offset);
    if (type == type_of<std::int16_t>()) return host_load16(base, bit_offset);
    if (type_as<StaticArrayType>(type)) return byte_address(base, bit_offset);
    return host_load32(base, bit_offset);
}

static void store_word(Type* type, int bit_offset, Word base, Word value) {
    if (type == type_of<bool>())
        host_store1(value, base, bit_offset);
    else if (type == type_of<char>() || type == type_of<std::int8_t>())
        host_store8(value, base, bit_offset);
    else if (type == type_of<std::int16_t>())
        host_store16(value, base, bit_offset);
    else if (type_as<StaticArrayType>(type))
        error("Can't store into static array type");
    else
        host_store32(value, base, bit_offset);
}

Any get_slot_value(Type* type, int bit_offset, Word base) {
    if (!type) return {};
    if (is_any(type)) return host_loadany(base, bit_offset);
    return cast_to_any(load_word(type, bit_offset, base), type);
}

Any set_slot_value(Type* type, int bit_offset, Word base, Any value) {
    if (is_any(type)) {
        host_storeany(value, base, bit_offset);
        return value;
    }
    const Word converted = cast_from_any(value, type);
    store_word(type, bit_offset, base, converted);
    return cast_to_any(narrowed(converted, type), type);
}

void declare_slot_values() {
    define<get_slot_value>("get-slot-value");
    define<set_slot_value>("set-slot-value");
}

void declare_raw_memory_access() {
    define<host_load1>("host_load1");
    define<host_load8>("host_load8");
    define<host_load16>("host_load16");
    define<host_load32>("host_load32");
    define<host_load32>("host_loadptr");
    define<host_loadany>("host_loadany");
    define<host_store1>("host_store1");
    define<host_store8>("host_store8");
    define<host_store16>("host_store16");
    define<host_store32>("host_store32");
    define<host_store32>("host_storeptr");
    define<host_storeany>("host_storeany");
}

}  // namespace vorn
