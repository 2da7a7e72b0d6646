#include "runtime/list.h"

#include "runtime/runtime.h"

namespace vorn {

// The commonest allocation of all, and it sets every field: there is no need to copy the master.
List* cons(Any first, List* rest) {
    const Word header = header_of(type_of<List*>()->prototype());
    auto* pair = static_cast<List*>(alloc_object(nullptr, header, sizeof(List)));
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
