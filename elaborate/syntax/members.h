// Fields and methods of a value, as a.b names them.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

struct FeState;
struct Form;
struct Node;

// Raises unless the member exists and the code being compiled may use it. `type` is where it was looked for.
Binding* check_access(Binding* member, Symbol* name, Type* type, Form* form, FeState* state);

// In bits, from the start of an instance of the class to the part that holds the member.
inline int part_offset(Type* type, Binding* member) { return 8 * subclass_of(type, member->binder); }

// Reads a field or class constant that is known to be accessible.
Node* field_reference(Node* object, Binding* field);

Node* compile_set_slot(Form* form, FeState* state, Node* object, Symbol* name, Node* value);

// Who is asking, for the library procedures that check access at run time.
Node* package_literal(FeState* state);
Node* class_literal(FeState* state);

}  // namespace vorn
