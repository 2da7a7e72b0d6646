#include "kernel/lists.h"

#include "runtime/runtime.h"

namespace vorn {

static List* first_pair(List* list, const char* who) {
    if (!list) fail(who, " got void");
    return list;
}

Any car(List* list) { return first_pair(list, "car")->first; }
List* cdr(List* list) { return first_pair(list, "cdr")->rest; }
Any cadr(List* list) { return car(cdr(list)); }
List* cddr(List* list) { return cdr(cdr(list)); }

static void bad_list_index(Symbol* who, List* list, int index) {
    fail("Bad list index ", "(", who, " ", list, " ", index, ")");
}

static List* skip_pairs(Symbol* who, List* list, int count) {
    if (count < 0) fail("Negative index in ", who);
    for (int skipped = 0; skipped < count; ++skipped) {
        if (!list) bad_list_index(who, list, count);
        list = list->rest;
    }
    return list;
}

List* nthrest(List* list, int count) { return skip_pairs("nthrest"_sym, list, count); }

Any nth(List* list, int index) {
    List* pair = skip_pairs("nth"_sym, list, index);
    if (!pair) bad_list_index("nth"_sym, pair, index);
    return pair->first;
}

List* lastcdr(List* list) {
    List* pair = first_pair(list, "lastcdr");
    while (pair->rest) pair = pair->rest;
    return pair;
}

Any last(List* list) { return lastcdr(list)->first; }

List* sublist(List* list, int start, int count) {
    ListBuilder part;
    for (List* pair = nthrest(list, start); count > 0; --count, pair = pair->rest) {
        if (!pair) fail("argument list is too short ", list);
        part.append(pair->first);
    }
    return part.finish();
}

int list_length(List* list) {
    int length = 0;
    for (; list; list = list->rest) ++length;
    return length;
}

List* memq(Any wanted, List* list) {
    while (list && list->first != wanted) list = list->rest;
    return list;
}

List* assq(Any key, List* associations) {
    for (Any element : each(associations)) {
        List* association = element.as<List*>();
        if (association && association->first == key) return association;
    }
    return nullptr;
}

List* vector_to_list(Vector* vector) {
    List* list = nullptr;
    for (int i = vector->length; i-- > 0;) list = cons(vector->at(i), list);
    return list;
}

Vector* list_to_vector(List* list) {
    Vector* vector = new_array<Any>(list_length(list));
    int next = 0;
    for (Any element : each(list)) vector->at(next++) = element;
    return vector;
}

static List* list_of_arguments(Rest elements) { return vector_to_list(elements.vector); }

// The last of all the arguments is the tail.
static List* cons_star(Any first, Rest others) {
    ListBuilder list;
    Any latest = first;
    for (Any other : others) list.append(std::exchange(latest, other));
    return list.finish(latest.as<List*>());
}

List* append2(List* a, List* b) {
    ListBuilder copy;
    for (Any element : each(a)) copy.append(element);
    return copy.finish(b);
}

List* append2_in_place(List* a, List* b) {
    if (!a) return b;
    lastcdr(a)->rest = b;
    return a;
}

List* copy_list(List* list) { return append2(list, nullptr); }

template <List* (*join)(List*, List*)>
static List* join_all(Rest lists) {
    int i = lists.length();
    if (i == 0) return nullptr;
    List* joined = lists[--i].as<List*>();
    while (i > 0) joined = join(lists[--i].as<List*>(), joined);
    return joined;
}

List* append_reverse(List* a, List* b) {
    for (Any element : each(a)) b = cons(element, b);
    return b;
}

List* append_reverse_in_place(List* a, List* b) {
    while (a) {
        List* next = std::exchange(a->rest, b);
        b = std::exchange(a, next);
    }
    return b;
}

List* reverse(List* list) { return append_reverse(list, nullptr); }
List* reverse_in_place(List* list) { return append_reverse_in_place(list, nullptr); }

List* delq_in_place(Any unwanted, List* list) {
    for (List** link = &list; *link;) {
        if ((*link)->first == unwanted)
            *link = (*link)->rest;
        else
            link = &(*link)->rest;
    }
    return list;
}

static List* map(Proc<Any(Any)>* function, List* list) { return map_list(*function, list); }

static List* map_in_place(Proc<Any(Any)>* function, List* list) {
    for (Any& element : each(list)) element = (*function)(element);
    return list;
}

static void walk(Proc<void(Any)>* visit, List* list) {
    for (Any element : each(list)) (*visit)(element);
}

void declare_lists() {
    define<car>("car", BA_PUBLIC);
    define<cdr>("cdr", BA_PUBLIC);
    define<cadr>("cadr", BA_PUBLIC);
    define<cddr>("cddr", BA_PUBLIC);
    define<cons>("cons", BA_PUBLIC);
    define<vector_to_list>("vector->list", BA_PUBLIC);
    define<list_of_arguments>("make-list", BA_PUBLIC);
    define<cons_star>("cons*", BA_PUBLIC);
    define<list_length>("list-length", BA_PUBLIC);
    define<memq>("memq", BA_PUBLIC);
    define<bad_list_index>("bad-list-index");
    define<nthrest>("nthrest", BA_PUBLIC);
    define<nth>("nth", BA_PUBLIC);
    define<last>("last", BA_PUBLIC);
    define<lastcdr>("lastcdr", BA_PUBLIC);
    define<append2>("append2");
    define<join_all<append2>>("append", BA_PUBLIC);
    define<append2_in_place>("append2!");
    define<join_all<append2_in_place>>("append!", BA_PUBLIC);
    define<append_reverse>("append-reverse", BA_PUBLIC);
    define<append_reverse_in_place>("append-reverse!", BA_PUBLIC);
    define<reverse>("reverse", BA_PUBLIC);
    define<reverse_in_place>("reverse!", BA_PUBLIC);
    define<copy_list>("copy-list", BA_PUBLIC);
    define<delq_in_place>("delq!", BA_PUBLIC);
    define<assq>("assq", BA_PUBLIC);
    define<list_to_vector>("list->vector", BA_PUBLIC);
    define<map>("map", BA_PUBLIC);
    define<map_in_place>("map!", BA_PUBLIC);
    define<walk>("walk", BA_PUBLIC);
    define<sublist>("sublist", BA_PUBLIC);
}

}  // namespace vorn
