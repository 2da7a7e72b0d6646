#include "elaborate/syntax/form_lists.h"

#include "elaborate/reader/data_forms.h"
#include "elaborate/syntax/support.h"
#include "kernel/contexts.h"

namespace vorn {

static List* read_as_list(Form* form) {
    ListBuilder list;
    for (Any datum = pop(form); !datum.is_void(); datum = pop(form)) {
        auto* nested = datum.try_as<Form*>();
        list.append(nested ? Any(read_as_list(nested)) : datum);
    }
    return list.finish();
}

List* form_to_list(Form* form) {
    return in_area(the_default_area(), [&] { return read_as_list(form); });
}

List* macro_form_to_list(Form* form, Env* env) {
    List* head = nullptr;
    for (List** end = &head;; end = &(*end)->rest) {
        const Position position = next_datum_position(form);
        const Any datum = pop(form);
        if (datum.is_void()) return head;
        *end = make<ListAsForm>(macro_form_to_s_expr(datum, env), nullptr, position.source, position.line);
    }
}

static bool is_for_form_reader(Form* form, Env* env) {
    auto* head = form->ParsePeek().try_as<Symbol*>();
    FormCompiler* compiler = head ? get_form_compiler(env, head) : nullptr;
    return compiler && compiler->is_reader();
}

Any macro_form_to_s_expr(Any datum, Env* env) {
    auto* form = datum.try_as<Form*>();
    if (!form || is_for_form_reader(form, env)) return datum;
    return macro_form_to_list(form, env);
}

Any s_expr_to_thing(Any datum, Text* source, int line) {
    if (auto* cell = datum.try_as<ListAsForm*>()) return AllocListForm(cell, cell->source, cell->line);
    if (auto* list = datum.try_as<List*>()) return AllocListForm(list, source, line);
    return datum;
}

void declare_form_lists() {
    define<form_to_list>("form->list", BA_PUBLIC);
    define<macro_form_to_s_expr>("macro-form->s-expr");
    define<macro_form_to_list>("macro-args-form->list");
    define<macro_form_to_list>("macro-form->list");
    define<s_expr_to_thing>("s-expr->thing");
}

}  // namespace vorn
