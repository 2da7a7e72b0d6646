// Document forms. {bold size = 3 Some text {italic more}} becomes a call of the ordinary procedure
// bold:expander, with the leading items as keyword arguments and the rest in pieces: runs of text, paragraph
// separators and the values of nested forms.
#pragma once

#include "elaborate/syntax/form_compiler.h"

namespace vorn {

struct FormExpander : FormCompiler {
    Symbol* runtime_expander;  // looked up where the form is used

    INIT(Symbol* runtime_expander);
};

// NAME:expander.
Symbol* expander_name(Symbol* name);

void define_form_expander(TypeBuilder* builder, Symbol* name, Symbol* expander);

Node* standard_form_expander(Symbol* expander, Form* form, Env* env, FeState* state);
Array<Node*>* compile_source_body(Form* form, Env* env, FeState* state);

// A form that a macro built holds its body as one text; this makes characters of it again.
Form* ensure_text_form(Form* form);

// The expansion of define-macro and define-form-reader: the expander's definition, and a call of the definer.
Any define_expander(List* arguments, Symbol* definer);

}  // namespace vorn
