// Calls whose callee is known only at run time. The arguments come as a vector, a method's receiver first,
// and are checked and laid out as compiled code would have done. A keyword takes three elements: the keyword
// marker, its name and its value.
//
//     call(procedure, 1, "size"_key = 2);
//     runtime_invoke_method(value.type, "print"_sym, value, port);
//
// The answer is the first result, or void.
#pragma once

#include "runtime/type.h"

namespace vorn {

struct Buffer;

Any runtime_call(Closure* closure, ProcType* type, Vector* arguments);
[[noreturn]] void runtime_call_error(Text* message, Closure* closure);

Any apply(Any procedure, Vector* arguments);
PROCEDURE(call, Any(Any procedure, Rest));

// These run the method that the given class has, whatever the class of the receiver.
Any apply_method(Type* type, Symbol* name, Vector* arguments);
PROCEDURE(runtime_invoke_method, Any(Type* type, Symbol* name, Rest));
PROCEDURE(runtime_invoke_binding, Any(Binding* method, Type* type, Rest));

// What the compiler emits; they keep to the access rules. The first of the rest is left for the new instance.
PROCEDURE(compiler_invoke_method, Any(Type* type, Symbol* name, Package* package, Type* accessor, Rest));
PROCEDURE(compiler_runtime_new, Any(Type* type, Package* package, Rest));

// Null, or void, unless the class has a method of that name.
Binding* find_method(Type* type, Symbol* name);
Any lookup_method(Type* type, Symbol* name);

// If the value is an instance, calls its method with the debug output.
void inspector_invoke_method(Any value, Symbol* name);

int is_keyword_name(Array<Symbol*>* names, Symbol* name);
int find_keyword_index(Vector* arguments, Symbol* name);  // of the value, or -1
void process_extra_keywords(Vector* arguments, Array<Symbol*>* declared, Buffer* extras);

}  // namespace vorn
