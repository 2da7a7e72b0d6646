// The sort takes the cells one at a time and keeps sorted runs in bins, like the digits of a binary counter:
// bin i is empty or holds 2^i cells, and a carry is a merge. So it needs neither the list's length nor a
// stack.
#include "boxes/core/sort.h"

#include "kernel/lists.h"

namespace vorn {

PROCEDURE(online_merge_sort, List*(List* list, Comparator* precedes));
PROCEDURE(add_to_sorted_lists, void(List* run, List* bins, Comparator* precedes));
PROCEDURE(list_merge, List*(List* a, List* b, Comparator* precedes));
PROCEDURE(real_list_merge, void(List* waiting, List* leading, Comparator* precedes, List* tail));

// `leading` is what remains of the list that gave the last cell, and goes on giving until `waiting` beats it.
void real_list_merge_body(List* waiting, List* leading, Comparator* precedes, List* tail) {
    while (leading) {
        if ((*precedes)(waiting->first, leading->first)) std::swap(waiting, leading);
        tail = tail->rest = leading;
        leading = leading->rest;
    }
    tail->rest = waiting;
}

List* list_merge_body(List* a, List* b, Comparator* precedes) {
    if (!a || !b) return a ? a : b;
    if (!(*precedes)(a->first, b->first)) std::swap(a, b);
    real_list_merge(b, a->rest, precedes, a);
    return a;
}

// The first cell of `bins` is no bin: it gives the others something to hang from.
void add_to_sorted_lists_body(List* run, List* bins, Comparator* precedes) {
    List* bin = bins;
    while (bin->rest && !bin->rest->first.is_void()) {
        bin = bin->rest;
        run = list_merge(run, std::exchange(bin->first, Any()).as<List*>(), precedes);
    }
    if (bin->rest)
        bin->rest->first = run;
    else
        bin->rest = list_of(run);
}

List* online_merge_sort_body(List* list, Comparator* precedes) {
    List* bins = list_of(Any());
    while (list) {
        List* cell = list;
        list = std::exchange(cell->rest, nullptr);
        add_to_sorted_lists(cell, bins, precedes);
    }
    List* sorted = nullptr;
    for (Any run : each(bins->rest)) sorted = list_merge(run.as<List*>(), sorted, precedes);
    return sorted;
}

List* sort_list_body(List* list, Comparator* precedes) {
    return list && list->rest ? online_merge_sort(copy_list(list), precedes) : list;
}

List* sort_list_in_place_body(List* list, Comparator* precedes) {
    return list && list->rest ? online_merge_sort(list, precedes) : list;
}

void declare_sort() {
    define_constant("comparator", type_of<Comparator*>());
    define(sort_list, "sort-list", BA_PUBLIC);
    define(sort_list_in_place, "sort-list!", BA_PUBLIC);
    define(online_merge_sort, "online-merge-sort!");
    define(add_to_sorted_lists, "add-to-sorted-lists");
    define(list_merge, "list-merge!");
    define(real_list_merge, "real-list-merge!");
}

}  // namespace vorn
