// Fields, array elements and frame slots whose type is known only at run time. Each is given by a base
// address and an offset in bits, which may be negative. Neither is checked.
#pragma once

#include "runtime/any.h"

namespace vorn {

// A static array lies inline, so its value is its address.
Any get_slot_value(Type* type, int bit_offset, Word base);

// Converts the value to the type first, and answers what the place then holds: a narrow number narrowed.
Any set_slot_value(Type* type, int bit_offset, Word base, Any value);

Word host_load1(Word base, int bit_offset);
Word host_load8(Word base, int bit_offset);   // zero-extended
Word host_load16(Word base, int bit_offset);  // sign-extended
Word host_load32(Word base, int bit_offset);
Any host_loadany(Word base, int bit_offset);

void host_store1(Word value, Word base, int bit_offset);
void host_store8(Word value, Word base, int bit_offset);
void host_store16(Word value, Word base, int bit_offset);
void host_store32(Word value, Word base, int bit_offset);
void host_storeany(Any value, Word base, int bit_offset);

}  // namespace vorn
