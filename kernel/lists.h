// The language's procedures on lists. Elements are compared by identity, and new pairs go into the current
// area. A name that ends in _in_place reuses the pairs that it is given.
#pragma once

#include "runtime/closure.h"
#include "runtime/list.h"

namespace vorn {

// These raise when the list is too short.
Any car(List* list);
List* cdr(List* list);
Any cadr(List* list);
List* cddr(List* list);
Any nth(List* list, int index);
List* nthrest(List* list, int count);
Any last(List* list);
List* lastcdr(List* list);
List* sublist(List* list, int start, int count);

int list_length(List* list);
List* memq(Any wanted, List* list);
List* assq(Any key, List* associations);

List* vector_to_list(Vector* vector);
Vector* list_to_vector(List* list);
List* copy_list(List* list);

// The result shares its tail with `b`.
List* append2(List* a, List* b);
List* append2_in_place(List* a, List* b);
List* append_reverse(List* a, List* b);
List* append_reverse_in_place(List* a, List* b);

List* reverse(List* list);
List* reverse_in_place(List* list);
List* delq_in_place(Any unwanted, List* list);

// The function takes an element and answers anything that can be one.
template <class Function>
List* map_list(const Function& function, List* list) {
    ListBuilder results;
    for (Any element : each(list)) results.append(function(element));
    return results.finish();
}

}  // namespace vorn
