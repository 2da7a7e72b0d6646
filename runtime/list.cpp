#include "runtime/list.h"

#include "runtime/runtime.h"

namespace vorn {

List* cons(Any first, List* rest) {
    auto* pair = allocate<List>();
    pair->first = first;
    pair->rest = rest;
    return pair;
}

List* make_list(std::initializer_list<Any> elements, List* tail) {
    for (const Any* element = elements.end(); element != elements.begin();) tail = cons(*--element, tail);
    return tail;
}

void declare_list_class() {
    Class<"list", List>(BA_PUBLIC)
        .field("first", &List::first, BA_PUBLIC)
        .field("rest", &List::rest, BA_PUBLIC);
}

}  // namespace vorn
