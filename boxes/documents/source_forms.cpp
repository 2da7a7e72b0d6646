// The forms of a document that work on source and not on values: macros that write the making of a widget,
// and form readers that show their text, with or without running it.
#include "boxes/documents/source_forms.h"

#include "boxes/text/verbatim.h"
#include "elaborate/reader/buffered_forms.h"
#include "elaborate/syntax/compile.h"
#include "elaborate/syntax/form_lists.h"
#include "elaborate/toplevel/global_environment.h"
#include "elaborate/toplevel/macros.h"
#include "elaborate/toplevel/paragraphs.h"
#include "kernel/format.h"
#include "kernel/lists.h"

namespace vorn {

PROCEDURE(parse_example_code, List*(Form* form));

Values<List*, List*> macro_split_keywords_body(List* items) {
    ListBuilder keywords, others;
    for (Any item : each(items)) {
        List* form = item.try_as<List*>();
        if (form && form->first == infix_equal())
            keywords.append(form->rest);
        else
            others.append(item);
    }
    return {keywords.finish(), others.finish()};
}

static List* keyword_item(Symbol* name, Any value) { return list_of(infix_equal(), name, value); }
static List* quoted(Any datum) { return list_of("quote"_sym, datum); }

static List* new_button(Any label, Any action) {
    return list_of("new"_sym, "Button"_sym, keyword_item("label"_sym, label),
                   keyword_item("action"_sym, action));
}

// {button label procedure} or {button label action=expression}
static Any expand_button(List* items) {
    const auto [keywords, others] = macro_split_keywords(items);
    if (!keywords && list_length(others) >= 2) return new_button(car(others), cadr(others));

    if (list_length(keywords) == 1 && list_length(others) == 1) {
        List* keyword = car(keywords).as<List*>();
        if (car(keyword) == "action"_sym)
            return new_button(car(others), list_of("action"_sym, cadr(keyword)));
    }
    return list_of("syntax-error"_sym, "Bad button form"_text);
}

// {input-var variable Class argument ...}: a widget that shows the variable, and commits to it.
static Any expand_input_var(List* items) {
    const Any variable = car(items);
    Symbol* widget = gensym();
    List* new_value = list_of(list_of(infix_dot(), widget, "get-value"_sym));
    List* store = list_of("lambda"_sym, typed_param(list_of(widget), "void"_sym),
                          list_of("set"_sym, variable, new_value));
    return make_list({"new"_sym, cadr(items), keyword_item("label"_sym, quoted(variable)),
                      keyword_item("value"_sym, variable), keyword_item("action"_sym, store),
                      keyword_item("name"_sym, quoted(variable))},
                     cddr(items));
}

static Any read_verbatim_form(Form* form, Env*) { return read_verbatim(form); }

static Any read_code_form(Form* form, Env*) {
    return list_of("new"_sym, "CodeText"_sym, read_verbatim(form));
}

List* parse_example_code_body(Form* form) {
    ListBuilder data;
    for (Any datum = pop(form); !datum.is_void(); datum = pop(form)) data.append(datum);
    return data.finish();
}

// The value of some code, above the code itself.
static Any read_example_form(Form* form, Env*) {
    auto* code =
        make<TextReaderForm>(form_to_text(form), "source"_key = form->source, "line"_key = form->line);
    Text* characters = read_verbatim(code);
    code->rewind(0);

    List* value = cons("begin"_sym, parse_example_code(code));
    List* listing = list_of("new"_sym, "CodeText"_sym, keyword_item("font-scale"_sym, 0.8f), characters);
    List* both =
        list_of("table"_sym, keyword_item("border-width"_sym, 1), keyword_item("cell-border-width"_sym, 1),
                keyword_item("cell-border-style"_sym, quoted("black"_sym)),
                keyword_item("border-style"_sym, quoted("black"_sym)), keyword_item("cell-margin"_sym, 10),
                keyword_item("spacing"_sym, 0), list_of("row"_sym, value), list_of("row"_sym, listing));
    return list_of("scrollbox"_sym, keyword_item("type"_sym, quoted("horizontal"_sym)), both);
}

// Prose as a Source. The forms within it are run each time that it is read.
static Any read_source_form(Form* form, Env* env) {
    ListBuilder expansion;
    for (Any head : {Any("new"_sym), Any("Source"_sym), Any(form->source), Any(form->line)})
        expansion.append(head);

    for (Any datum = form->Read("skip-newlines"_key = false); !datum.is_void();
         datum = read_after_value(form)) {
        if (Text* text = datum.try_as<Text*>()) {
            split_paragraphs(text, [&](Any piece) { expansion.append(piece); });
        } else {
            List* body = list_of("return"_sym, macro_form_to_s_expr(datum, env));
            expansion.append(list_of("lambda"_sym, nullptr, body));
        }
    }
    return expansion.finish();
}

void declare_source_forms() {
    define(macro_split_keywords, "macro-split-keywords");
    define(parse_example_code, "parse-example-code");
    declare_macro<expand_button>("button");
    declare_macro<expand_input_var>("input-var");
    declare_form_reader<read_verbatim_form>("verbatim");
    declare_form_reader<read_code_form>("code");
    declare_form_reader<read_example_form>("example");
    declare_form_reader<read_source_form>("source");
}

}  // namespace vorn
