// Lists. The empty list is the null reference.
#pragma once

#include "runtime/array.h"

namespace vorn {

struct List : Object {
    Any first;
    List* rest;
};

List* cons(Any first, List* rest);
List* make_list(std::initializer_list<Any> elements, List* tail = nullptr);

// Quoted forms take one line: list_of("if"_sym, test, list_of("break"_sym)).
template <class... T>
List* list_of(const T&... elements) {
    return make_list({Any(elements)...});
}

// A range over the elements: for (Any element : each(list)).
struct ListElements {
    List* pair;

    ListElements begin() const { return *this; }
    ListElements end() const { return {nullptr}; }
    Any& operator*() const { return pair->first; }
    void operator++() { pair = pair->rest; }
    bool operator==(const ListElements&) const = default;
};

inline ListElements each(List* list) { return {list}; }

// Builds a list from front to back.
class ListBuilder {
public:
    void append(Any element) {
        List* pair = cons(element, nullptr);
        (last ? last->rest : head) = pair;
        last = pair;
    }

    List* finish(List* tail = nullptr) {
        (last ? last->rest : head) = tail;
        return head;
    }

private:
    List* head = nullptr;
    List* last = nullptr;
};

}  // namespace vorn
