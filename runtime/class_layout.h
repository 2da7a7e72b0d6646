// Where a class's fields, bases and methods go. C++ classes and `define-class` both use these routines:
// set_aligned_offset for each field, then compute_base_class_offsets, then slots for the methods, and last
// compute_master_and_method_tables.
#pragma once

#include "runtime/type.h"

namespace vorn {

int get_type_alignment(Type* type);
int set_aligned_offset(Binding* field, int offset);  // answers the bit after the field

int get_next_method_index(Type* type);
int get_method_table_elements(Type* type);
MethodTable* make_method_table(Area* area, Type* type, int byte_offset, int elements);

// `size` is the word-aligned end of the class's own fields.
void compute_base_class_offsets(Type* type, int size);
BaseClassEntry* new_base_offsets(BaseClassEntry* head, BaseClassEntry* tail, Type* base, int offset);
int find_base_class_entry(BaseClassEntry* entries, Type* type);

// The bit offset of the part of a class's direct base, by its index among the bases.
int direct_base_offset(Type* type, int index);

// A base can occur twice. The byte offset of the copy of a base that a reference to the part at a byte offset
// leads to, or -1: the copy that holds the part, else the first copy within it, else the first of the whole
// object. So the whole object, part 0, leads to the first copy, as subclass_of says.
int offset_of_copy(Type* type, Type* base, int part_offset);

// Whether two methods take and answer the same words, so that one can stand in the other's slot.
bool is_call_compatible(ProcType* a, ProcType* b);

// What implements a base's member as seen from a class, and the class that has it.
Values<Binding*, Type*> get_active_binding(Type* type, Symbol* name, Type* base);

void compute_master_and_method_tables(Type* type);

// Puts another body wherever the tables of a finished class lead to that method.
void replace_method_entries(Type* type, Binding* method, const Closure* body);

// Code that subtracts from the receiver and jumps to a method, for the table of a further base.
Word TrampolineCode(Word code, int adjustment, ProcType* type);

// A slot of an instance's part, as a closure.
Word get_method_closure(Word instance, int bit_offset, int slot);

}  // namespace vorn
