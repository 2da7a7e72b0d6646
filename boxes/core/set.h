// A small bag of values, newest first. It has one cursor, so two walks over it must not overlap.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

using EqualityTest = Proc<bool(Any, Any)>;

struct SetNode : Object {
    Any value;
    SetNode* next_node;

    INIT(Any value);
};

struct Set : Object {
    SetNode* first_node;
    SetNode* pointer;  // what `next` will answer

    METHOD(add, void(Any value));  // even if it is there already
    METHOD(remove, void(Any value, Key<EqualityTest*, "eq-func?">));
    METHOD(first, Any());  // these two answer void at the end
    METHOD(next, Any());
    METHOD(remove_all, void());
};

// Unlinks from any kind of chain the first link for which matches(link, wanted) holds, and answers the head.
PROCEDURE(list_remove, Any(Any wanted, Any head, EqualityTest* matches, Proc<Any(Any)>* next,
                           Proc<void(Any, Any)>* set_next));

}  // namespace vorn
