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

Any define_expander(List* arguments, Symbol* definer) {
    const auto [access, definition] = parse_attributes_from_list(arguments);
    List* header = car(definition).as<List*>();
    if (car(header) == ":TYPE"_sym) header = cadr(header).as<List*>();

    Symbol* name = car(header).as<Symbol*>();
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
