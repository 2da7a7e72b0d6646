#include "boxes/tools/text_evaluation.h"

#include "elaborate/reader/buffered_forms.h"
#include "elaborate/scopes/env.h"
#include "elaborate/syntax/compile.h"
#include "elaborate/syntax/form_lists.h"
#include "kernel/format.h"
#include "kernel/lists.h"

namespace vorn {

Any parse_from_text_body(Text* text) { return pop(make<TextReaderForm>(text)); }

Any parse_s_expr_body(Text* text) {
    const Any datum = parse_from_text(text);
    return datum.is<Form*>() ? form_to_list(datum.as<Form*>()) : datum;
}

Any elaborate_text_body(Text* text, Key<Env*, "env"> env) {
    return elaborate(parse_from_text(text), env.value_or(the_environment()));
}

Form* typed_in(Text* text, Text* dialog) {
    return make<TextReaderForm>(text, "source"_key = dialog, "line"_key = 1);
}

Any elaborate_typed(Text* text, Text* dialog) {
    Form* typed = typed_in(text, dialog);
    const Any datum = pop(typed);
    return elaborate_at(datum, the_environment(), datum.try_as<Form*>() ?: typed);
}

DottedName as_dotted_name(Any datum) {
    List* parts = datum.try_as<List*>();
    if (list_length(parts) != 3 || parts->first != infix_dot()) return {};
    return {nth(parts, 1), nth(parts, 2)};
}

void declare_text_evaluation() {
    define(parse_from_text, "parse-from-text");
    define(parse_s_expr, "parse-s-expr");
    define(elaborate_text, "elaborate-text");
}

}  // namespace vorn
