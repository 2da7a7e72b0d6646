// Who may use a member of a class, and fields that are named only at run time.
//
// `package` is that of the code that asks; `accessor` is the class in whose method it stands, if any. Finding
// a member by name is in runtime/binding.h.
#pragma once

#include "runtime/type.h"

namespace vorn {

// The reader's mark between two paragraphs.
extern Token* para_sep_token;

inline int is_keyword_marker(Any value) { return value == keyword_marker; }

int is_subclass_of(Type* type, Type* base);

int new_access_valid(Type* type, Package* package);
int binding_access_valid(Binding* member, Type* type, Package* package, Type* accessor);

Any compiler_get_slot_value(Object* instance, Symbol* name, Package* package, Type* accessor);
Any compiler_set_slot_value(Object* instance, Symbol* name, Any value, Package* package, Type* accessor);

// Converts through the target class's own `cast-to` method.
Word user_cast(Type* source, Word value, Type* target);

}  // namespace vorn
