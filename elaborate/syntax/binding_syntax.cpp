#include "elaborate/syntax/binding_syntax.h"

#include "elaborate/syntax/support.h"

namespace vorn {

namespace {

struct Declaration {
    Symbol* name = nullptr;
    Any type = "any"_sym;
    Any initial_value = {};
};

Declaration read_typed_name(Form* form) {
    auto* name = pop(form).try_as<Symbol*>();
    const Any type = pop(form);
    if (!name || type.is_void()) parse_error(form, "Bad variable binding");
    return {name, type};
}

Declaration read_initialized_name(Form* form) {
    const Any left = pop(form);
    const Any value = pop(form);
    Form* typed = open_form(left, ":TYPE"_sym);
    Declaration declaration = typed ? read_typed_name(typed) : Declaration{left.try_as<Symbol*>()};
    if (!declaration.name || value.is_void()) parse_error(form, "Bad variable binding");
    declaration.initial_value = value;
    return declaration;
}

Declaration read_declaration(Any datum) {
    if (datum == "..."_sym || datum == "rest"_sym) return {"..."_sym, "vector"_sym};
    if (Form* form = open_form(datum, ":KEY"_sym)) return read_initialized_name(form);
    if (Form* form = open_form(datum, ":TYPE"_sym)) return read_typed_name(form);
    return {datum.try_as<Symbol*>()};
}

class Attributes {
public:
    // Answers whether the datum is one of the three access words.
    bool take_access_word(Any datum, Any where) {
        const int meaning = datum == "public"_sym      ? BA_PUBLIC
                            : datum == "private"_sym   ? BA_PRIVATE
                            : datum == "protected"_sym ? BA_PROTECTED
                                                       : 0;
        if (!meaning) return false;
        if (access != BA_PACKAGE) parse_error(where, "Multiple attributes");
        access = meaning;
        return true;
    }

    bool take_word(Any datum, Any where) {
        if (datum != "synchronized"_sym) return take_access_word(datum, where);
        synchronized = BA_SYNCHRONIZED;
        return true;
    }

    int bits() const { return access | synchronized; }

private:
    int access = BA_PACKAGE;
    int synchronized = 0;
};

}  // namespace

Binding* parse_binding_body(TypeBuilder* builder, Any datum, Env* env, FeState* state,
                            Key<int, "eval-before?"> eval_before) {
    auto [name, type, initial_value] = read_declaration(datum);
    if (!name) return nullptr;
    if (eval_before.value() && !initial_value.is_void()) initial_value = compile(initial_value, env, state);
    return builder->add_binding(name, elaborate_type(type, env, state), initial_value);
}

int parse_attributes_from_form(Form* form) {
    Attributes attributes;
    while (attributes.take_word(form->ParsePeek(), form)) pop(form);
    return attributes.bits();
}

Values<int, List*> parse_attributes_from_list(List* list) {
    Attributes attributes;
    while (list && attributes.take_access_word(list->first, list)) list = list->rest;
    return {attributes.bits(), list};
}

void declare_binding_syntax() {
    define(parse_binding, "parse-binding");
    define<parse_attributes_from_form>("parse-attributes-from-form");
    define<parse_attributes_from_list>("parse-attributes-from-list");
}

}  // namespace vorn
