#include "elaborate/toplevel/form_expanders.h"

#include "elaborate/nodes/call_nodes.h"
#include "elaborate/nodes/reference_nodes.h"
#include "elaborate/reader/buffered_forms.h"
#include "elaborate/reader/data_forms.h"
#include "elaborate/scopes/compile_errors.h"
#include "elaborate/scopes/env.h"
#include "elaborate/syntax/binding_syntax.h"
#include "elaborate/syntax/compile.h"
#include "elaborate/syntax/form_lists.h"
#include "elaborate/toplevel/paragraphs.h"
#include "kernel/buffer.h"
#include "kernel/lists.h"
#include "kernel/printer.h"
#include "kernel/string_buffer.h"

namespace vorn {

static LiteralNode* para_sep_node;

Symbol* expander_name(Symbol* name) { return append_names(name, ":expander"_text); }

Form* ensure_text_form(Form* form) {
    if (!is_a<ListForm>(form)) return form;
    const Any body = pop(form);
    output("ensure ", body);
    if (body.is_void()) return empty_form;
    if (!body.is<Text*>() || !pop(form).is_void()) parse_error(form, "Argument to form must be text");
    return make_in<TextReaderForm>(the_default_area(), body.as<Text*>(), "source"_key = form->source,
                                   "line"_key = form->line);
}

Nodes* compile_source_body(Form* form, Env* env, FeState* state) {
    Buffer* pieces = get_buffer();
    const auto put_literal = [&](Any piece) {
        pieces->put(piece == para_sep_token ? para_sep_node : make<LiteralNode>(piece));
    };
    for (Any datum = form->Read("skip-newlines"_key = false); !datum.is_void();
         datum = read_after_value(form)) {
        if (Text* text = datum.try_as<Text*>())
            split_paragraphs(text, put_literal);
        else if (Node* node = compile(datum, env, state))
            pieces->put(node);
    }
    return pieces->take<Node*>();
}

static void compile_keyword_items(Arguments* arguments, BufferedForm* form, Env* env, FeState* state) {
    Buffer* names = get_buffer();
    Buffer* values = get_buffer();
    while (Form* item = form->get_keyword_arg()) {
        pop(item);
        const Any name = pop(item);
        const Any value = pop(item);
        if (!name.is<Symbol*>() || value.is_void()) parse_error(form, "bad = form");
        names->put(name);
        values->put(compile(value, env, state));
    }
    arguments->keyword_names = names->take<Symbol*>();
    arguments->keyword_args = values->take<Node*>();
}

Node* standard_form_expander(Symbol* expander, Form* form, Env* env, FeState* state) {
    CallNode* call = make<CallNode>(get_reference(expander, env, state));
    BufferedForm* body = form_to_buffered_form(ensure_text_form(form));
    compile_keyword_items(call->arguments, body, env, state);
    call->arguments->args = compile_source_body(body, env, state);
    return call;
}

static void init(FormExpander* self, Symbol* runtime_expander) { self->runtime_expander = runtime_expander; }

static Node* expand(FormExpander* self, Form* form, Env* env, FeState* state) {
    return standard_form_expander(self->runtime_expander, form, env, state);
}

static int is_reader(FormExpander*) { return true; }

void define_form_expander(TypeBuilder* builder, Symbol* name, Symbol* expander) {
    builder->add_form_compiler(name, make<FormExpander>(expander));
}

static List* quoted(Symbol* name) { return list_of("QUOTE"_sym, name); }

// {define-form {name parameter ...} body ...}. The body finds the pieces in `the-source`.
static Node* compile_define_form(Form* form, Env* env, FeState* state) {
    OpenEnv* top_level = cast<OpenEnv>(env);
    const int line = form->line;
    Form* header = pop(form).try_as<Form*>();
    Symbol* name = header ? pop(header).try_as<Symbol*>() : nullptr;
    if (!name) parse_error(form, "Bad define-form");

    Symbol* expander = expander_name(name);
    List* parameters = append2(macro_form_to_list(header, env), list_of("rest"_sym));
    List* the_source = list_of(":KEY"_sym, list_of(":TYPE"_sym, "the-source"_sym, "vector"_sym),
                               list_of("rest-as-vector"_sym));
    List* body = make_list({"let"_sym, the_source}, macro_form_to_list(form, env));
    List* expansion = list_of(
        "splice"_sym, list_of("define"_sym, cons(expander, parameters), body),
        list_of("*define-form-expander"_sym, list_of("the-environment"_sym), quoted(name), quoted(expander)));
    return compile(s_expr_to_thing(expansion, form->source, line), top_level, state);
}

// The type that the definer casts the expander to: that of its fourth argument, after the environment, the
// name and the access bits.
static ProcType* expander_type_taken_by(Symbol* definer) {
    const Binding* binding = the_environment()->get_binding(definer);
    const ProcType* type = binding ? type_as<ProcType>(binding->type) : nullptr;
    return type && length_of(type->arg_types) == 4 ? type_as<ProcType>(type->arg_types->at(3)) : nullptr;
}

// The type that a name written as a type stands for, or null when the written type is not such a name.
static Type* named_type(Any written) {
    const Binding* binding =
        written.is<Symbol*>() ? the_environment()->get_binding(written.as<Symbol*>()) : nullptr;
    return binding && binding->constant ? binding->value().try_as<Type*>() : nullptr;
}

// An untyped name is of type any. A type written as an expression, rather than a name, is left to the
// definer's cast; what is no plain parameter, such as a keyword parameter, fits no expander.
static bool fits(Any parameter, Type* wanted) {
    if (parameter.is<Symbol*>()) return is_any(wanted);
    auto* typed = parameter.try_as<List*>();
    if (!typed || typed->first != ":TYPE"_sym) return false;
    Type* type = named_type(nth(typed, 2));
    return !type || type == wanted;
}

// An expander of another type would be defined, and would then fail the definer's cast as the definition ran,
// with no place given.
static void refuse_unfit_expander(List* definition, List* header, Any result, Symbol* name, Symbol* definer) {
    ProcType* wanted = expander_type_taken_by(definer);
    if (!wanted) return;
    const auto refuse = [&] { parse_error(definition, "The expander of ", name, " must be a ", wanted); };

    List* parameters = header->rest;
    if (list_length(parameters) != length_of(wanted->arg_types)) refuse();
    for (Type* wanted_type : *wanted->arg_types) {
        if (!fits(parameters->first, wanted_type)) refuse();
        parameters = parameters->rest;
    }
    Type* result_type = named_type(result);
    if (result_type && length_of(wanted->ret_types) == 1 && result_type != wanted->ret_types->at(0)) refuse();
}

Any define_expander(List* arguments, Symbol* definer) {
    const auto [access, definition] = parse_attributes_from_list(arguments);
    List* header = car(definition).as<List*>();
    Any result;
    if (car(header) == ":TYPE"_sym) {
        result = nth(header, 2);
        header = cadr(header).as<List*>();
    }

    Symbol* name = car(header).as<Symbol*>();
    refuse_unfit_expander(definition, header, result, name, definer);
    header->first = expander_name(name);
    return list_of("splice"_sym, cons("define"_sym, definition),
                   list_of(definer, list_of("the-environment"_sym), quoted(name), access, header->first));
}

void declare_form_expanders() {
    Class<"form-expander", FormExpander, FormCompiler>()
        .sterile()
        .field("runtime-expander", &FormExpander::runtime_expander)
        .init<init>()
        .override<expand>("expand")
        .override<is_reader>("reader?");
    define<define_form_expander>("*define-form-expander");
    define<standard_form_expander>("standard-form-expander");
    define<compile_source_body>("compile-source-body");
    define<find_newline_pair>("find-newline-pair");
    define<ensure_text_form>("ensure-text-form");
    define<define_expander>("define-expander");
    define_special_form<compile_define_form>("define-form", "compile-define-form");

    para_sep_node = make<LiteralNode>(para_sep_token);
    define_constant("para-sep-node", para_sep_node);
}

}  // namespace vorn
