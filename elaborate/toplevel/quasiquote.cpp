#include "elaborate/toplevel/quasiquote.h"

#include "kernel/lists.h"
#include "runtime/runtime.h"

namespace vorn {

// What a part of a template comes to, as a mode and a value: `quote` and a constant, `unquote` or `splice`
// and an expression, or the name of a list constructor and its arguments.
using Descent = Values<Symbol*, Any>;

// The level counts the inner backquotes that no comma has matched yet.
static Descent descend(Any form, int level);

static int is_marked(Any form, Symbol* marker) {
    const List* list = form.try_as<List*>();
    return list && list->first == marker && list->rest && !list->rest->rest;
}

static bool has_any_marker(Any form) {
    return is_marked(form, "quasiquote"_sym) || is_marked(form, "unquote"_sym) ||
           is_marked(form, "unquote-splicing"_sym);
}

static Any finalize(Symbol* mode, Any value) {
    if (mode == "quote"_sym) return list_of("quote"_sym, value);
    if (mode == "unquote"_sym) return value;
    if (mode == "splice"_sym) fail(",@", value, " in illegal context");
    return cons(mode, value.as<List*>());
}

static Any expression_for(Descent descent) { return finalize(descent.first, descent.second); }
static bool is_constant(Descent descent) { return descent.first == "quote"_sym; }

static Descent combine(List* pair, Descent head, Descent tail) {
    if (is_constant(head) && is_constant(tail)) return {"quote"_sym, pair};

    const bool is_last = is_constant(tail) && tail.second.is_void();
    if (head.first == "splice"_sym) {
        if (is_last) return {"unquote"_sym, head.second};
        return {"append-form-list"_sym, list_of(head.second, expression_for(tail))};
    }
    const Any element = expression_for(head);
    if (is_last) return {"make-list"_sym, list_of(element)};
    if (tail.first == "cons*"_sym) return {"cons*"_sym, cons(element, tail.second.as<List*>())};
    return {"cons*"_sym, list_of(element, expression_for(tail))};
}

// From the last pair to the first, without recursing along the list.
static Descent descend_pair(List* list, int level) {
    List* pairs = nullptr;
    do {
        pairs = cons(list, pairs);
        list = list->rest;
    } while (list && !has_any_marker(list));

    Descent result = descend(list, level);
    for (Any element : each(pairs)) {
        List* pair = element.as<List*>();
        result = combine(pair, descend(pair->first, level), result);
    }
    return result;
}

static Descent descend_vector(Vector* vector, int level) {
    const Descent elements = descend(vector_to_list(vector), level);
    if (is_constant(elements)) return {"quote"_sym, vector};
    return {"list->vector"_sym, list_of(expression_for(elements))};
}

static Descent descend(Any form, int level) {
    if (Vector* vector = form.try_as<Vector*>()) return descend_vector(vector, level);
    List* list = form.try_as<List*>();
    if (!list) return {"quote"_sym, form};

    if (!has_any_marker(form)) return descend_pair(list, level);
    if (list->first == "quasiquote"_sym) return descend_pair(list, level + 1);
    if (level > 0) return descend_pair(list, level - 1);
    return {list->first == "unquote"_sym ? "unquote"_sym : "splice"_sym, cadr(list)};
}

Any expand_quasiquote(Any form) { return expression_for(descend(form, 0)); }

static List* append_form_list(List* a, List* b) { return append2(a, b); }

// Reached only by a comma that no backquote has taken.
static Any unquote(Any form) { fail("comma not inside backquote form  ,", form); }
static Any unquote_splicing(Any form) { fail("\",@\" not inside backquote form  ,@", form); }

void declare_quasiquote() {
    define_constant("quasiquote-marker", Any("quasiquote"_sym));
    define_constant("unquote-marker", Any("unquote"_sym));
    define_constant("splice-marker", Any("unquote-splicing"_sym));
    define<expand_quasiquote>("expand-quasiquote");
    define<descend>("descend-quasiquote");
    define<descend_pair>("descend-quasiquote-pair");
    define<descend_vector>("descend-quasiquote-vector");
    define<finalize>("finalize-quasiquote");
    define<is_marked>("interesting-to-quasiquote?");
    define<append_form_list>("append-form-list");
    define<unquote>("unquote");
    define<unquote_splicing>("unquote-splicing");
}

}  // namespace vorn
