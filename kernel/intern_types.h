// Array and procedure types are structural, yet are compared by identity. So they are interned under their
// signatures: in the system's table if it has them, and otherwise in the current context's.
#pragma once

#include "runtime/signature.h"

namespace vorn {

struct Buffer;
struct StringBuffer;

ArrayType* intern_array_type(Type* element);
StaticArrayType* intern_static_array_type(Type* element, int length);

// Releases the four buffers.
ProcType* intern_proc_type(Buffer* results, Buffer* arguments, Buffer* keyword_names, Buffer* keyword_types,
                           int rest_args);

// The same from arrays, which are not kept. Null stands for an empty one.
ProcType* proc_type_of(Types* results, Types* arguments, Array<Symbol*>* keyword_names = nullptr,
                       Types* keyword_types = nullptr, bool rest_args = false);

// For those who compose signatures of their own, as for a class.
void write_len(StringBuffer* signature, int count);
Type* lookup_type(StringBuffer* signature, int hash);
Type* lookup_type_1(Types* table, StringBuffer* signature, int hash);
void add_type(Type* type, int hash);

Types* make_interned_type_table();

}  // namespace vorn
