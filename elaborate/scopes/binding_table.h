// The hash table in which an open environment keeps its globals.
//
// Compiled code refers to binding objects, so a redefinition changes the binding that is there instead of
// replacing it.
#pragma once

#include "runtime/binding.h"

namespace vorn {

using BindingTable = Array<Binding*>;  // chains through `next`, newest first
constexpr int binding_table_buckets = 128;

BindingTable* make_binding_table();
Binding* lookup_binding(BindingTable* table, Symbol* name);
void remove_binding(BindingTable* table, Symbol* name);

// Answers the binding that is now in force. Until allow_redefinitions() is called, only a procedure can be
// redefined, and only with the same type.
Binding* add_binding(BindingTable* table, Binding* binding);
void allow_redefinitions();

void declare_binding_table();

}  // namespace vorn
