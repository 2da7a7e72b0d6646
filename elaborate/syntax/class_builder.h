// Collects the members of a class while its definition is read. Fields come first, and each member has its
// offset or slot as soon as it is added, so other code can use the class before any method has been compiled.
#pragma once

#include "elaborate/scopes/env.h"

namespace vorn {

struct MethodInfo;

struct ClassBuilder : TypeBuilder {
    Type* class_;
    int next_ivar_offset;
    int next_method_index;
    Binding* last_binding;
    int seen_method;

    INIT(Type* type, Types* bases);
    METHOD(close, void());
    METHOD(illegal_override, int(int access, int overridden_access));
    METHOD(add_method, void(Symbol* name, int access, Type* type, MethodInfo* info, Text* source, int line));
};

// Whether two methods differ in nothing but the class of their receiver.
int method_type_eq(ProcType* a, ProcType* b);

}  // namespace vorn
