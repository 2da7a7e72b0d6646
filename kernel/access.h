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

// A field that is brought up to date as it is read, such as a graphic's place in a scrolled window, or whose
// writes must first put something in order. Programs reach it through procedures, which the elaborator calls
// where they name the field, and C++ that reaches fields by their bindings goes through read_field and
// write_field. Without a reader, reads take the field as it lies.
struct FieldThrough {
    Symbol* reader;          // a procedure of (instance), which answers the value; or null
    Symbol* writer;          // of (instance, value), which answers what was stored
    Any (*read)(Word part);  // the same, given the part of the instance that the field lies in; or null
    Any (*write)(Word part, Any value);
};

void reach_field_through(Type* type, const char* field, FieldThrough through);
const FieldThrough& field_through(const Binding* field);  // for a field that is read through
Any read_field(const Binding* field, Word part);
Any write_field(const Binding* field, Word part, Any value);

Any compiler_get_slot_value(Object* instance, Symbol* name, Package* package, Type* accessor);
Any compiler_set_slot_value(Object* instance, Symbol* name, Any value, Package* package, Type* accessor);

// Converts through the target class's own `cast-to` method.
Word user_cast(Type* source, Word value, Type* target);

}  // namespace vorn
