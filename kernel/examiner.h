// Looking inside values: listings of fields and elements on truncated_output_port, and access to one of them
// when its type is known only at run time.
#pragma once

#include "runtime/type.h"

namespace vorn {

void inspector_examine(Any value);
void examine_print_component(Any name, Any value);

// A field of the class or of a base; void if there is none.
Any get_slot_by_name(Type* type, Symbol* name, Word object);

// An index outside the array raises if `report` is set, and otherwise answers void.
Any get_array_element(ArrayType* type, int index, Word array, int report);
Any set_array_element(ArrayType* type, int index, Word array, Any value, int report);
Any get_static_array_element(StaticArrayType* type, int index, Word array, int report);
Any set_static_array_element(StaticArrayType* type, int index, Word array, Any value, int report);

// An expression that evaluates to the value.
Any vorn_source(Any value);

}  // namespace vorn
