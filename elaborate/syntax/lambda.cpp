#include "elaborate/syntax/lambda.h"

#include "elaborate/nodes/closure_node.h"
#include "elaborate/nodes/control_nodes.h"
#include "elaborate/syntax/binding_syntax.h"
#include "elaborate/syntax/blocks.h"
#include "elaborate/syntax/support.h"
#include "kernel/contexts.h"
#include "kernel/intern_types.h"

namespace vorn {

Header split_header(Any datum) {
    Form* typed = open_form(datum, ":TYPE"_sym);
    if (!typed) return {datum.try_as<Form*>(), "any"_sym};

    auto* form = pop(typed).try_as<Form*>();
    const Any result = pop(typed);
    return {!result.is_void() && is_exhausted(typed) ? form : nullptr, result};
}

void collect_result_types(Any datum, Env* env, FeState* state, Buffer* types) {
    if (Form* several = open_form(datum, "return"_sym)) {
        while (!is_exhausted(several)) types->put(elaborate_type(pop(several), env, state));
    } else if (datum.is<Form*>()) {
        types->put(elaborate_type(datum, env, state));
    } else if (Type* type = elaborate_type_or_void(datum, env, state)) {
        types->put(type);
    }
}

// A parameter with a default is a keyword parameter.
static ProcType* process_function_params(Any result, ClosedEnvBuilder* builder, FeState* state) {
    Buffer* results = get_buffer();
    Buffer* arguments = get_buffer();
    Buffer* keyword_names = get_buffer();
    Buffer* keyword_types = get_buffer();
    bool has_rest = false;

    for (Variable* parameter : variables_of(builder->env)) {
        if (parameter->name == "..."_sym) {
            if (parameter->next) parse_error(state, "... not last parameter");
            has_rest = true;
        } else if (!parameter->initial_value.is_void()) {
            keyword_names->put(parameter->name);
            keyword_types->put(parameter->type);
        } else {
            if (keyword_names->len) parse_error(state, "can't mix keyword and positional params");
            arguments->put(parameter->type);
        }
    }
    // Not in the parameters' own scope: none of them is a constant, and one named like a type would hide it.
    collect_result_types(result, builder->env->next, state, results);
    return intern_proc_type(results, arguments, keyword_names, keyword_types, has_rest);
}

ProcType* parse_function_params(Form* parameters, Any result, ClosedEnvBuilder* builder, Env* env,
                                FeState* state) {
    for (Any datum = pop(parameters); !datum.is_void(); datum = pop(parameters))
        if (!parse_binding(builder, datum, env, state)) parse_error(parameters, "Bad parameter", datum);
    return process_function_params(result, builder, state);
}

ProcType* parse_method_params(Type* type, Form* parameters, Any result, ClosedEnvBuilder* builder, Env* env,
                              FeState* state) {
    builder->add_binding("self"_sym, type, {});
    return parse_function_params(parameters, result, builder, env, state);
}

static int compute_arg_word_size(ProcType* signature) {
    int words = type_vector_words(signature->arg_types) + signature->rest_args;
    if (Types* keywords = signature->keyword_types) words += type_vector_words(keywords) + keywords->length;
    return words;
}

static HeapClosureEnv* splice_in_closure_heap_env(ClosedEnv* parameters) {
    Env* outer = parameters;
    while (!outer->heap_env()) outer = outer->next;
    auto* captured = make<HeapClosureEnv>(parameters->next, outer);
    parameters->next = captured;
    return captured;
}

static void compile_defaults(ClosedEnv* parameters, FeState* state) {
    for (Variable* parameter : variables_of(parameters))
        if (!parameter->initial_value.is_void())
            parameter->initial_value = compile(parameter->initial_value, parameters, state);
}

ClosureNode* compile_lambda_1(Symbol* class_name, Symbol* name, ProcType* signature, ClosedEnv* parameters,
                              Form* body, FeState* state) {
    auto* node = make<ClosureNode>();
    const Position start = next_datum_position(body);  // a procedure is placed where its body starts
    node->source = start.source ? make_text(start.source->view(), the_default_area()) : nullptr;
    node->line = start.line;
    node->class_name = class_name;
    node->anonymous = !name;
    node->method_name = name ? name : state->anonymous_name();
    node->penv = parameters;
    node->type = node->sig = signature;
    node->arg_words = compute_arg_word_size(signature);
    if (!is_a<OpenEnv>(parameters->next)) node->cvars = splice_in_closure_heap_env(parameters);
    parameters->cnode = node;

    Form* outer = std::exchange(state->form, body);
    compile_defaults(parameters, state);
    node->body = cast<BlockNode>(really_compile_block(return_tag(), body, parameters, state));
    if (node->cvars) node->cvars->builder->close();
    state->form = outer;

    state->record_procedure(node);
    return node;
}

static ClosureNode* process_lambda(Any result, Form* parameters, Form* body, Env* env, FeState* state) {
    auto* builder = make<ClosedEnvBuilder>(make<ClosedEnv>(env));
    ProcType* signature = parse_function_params(parameters, result, builder, env, state);
    builder->close();
    return compile_lambda_1(nullptr, nullptr, signature, builder->env, body, state);
}

static Node* compile_lambda(Form* form, Env* env, FeState* state) {
    const Header header = split_header(is_exhausted(form) ? Any(empty_form) : pop(form));
    if (!header.form) parse_error(form, "Bad lambda");
    return process_lambda(header.result, header.form, form, env, state);
}

static Node* compile_named_lambda(Form* form, Env* env, FeState* state) {
    auto* name = pop(form).try_as<Symbol*>();
    if (!name) parse_error(form, "Bad name in named-lambda");
    auto* node = cast<ClosureNode>(compile_lambda(form, env, state));
    node->debug_name = name;
    return node;
}

void declare_lambda() {
    define<process_function_params>("process-function-params");
    define<parse_function_params>("parse-function-params");
    define<parse_method_params>("parse-method-params");
    define<compute_arg_word_size>("compute-arg-word-size");
    define<splice_in_closure_heap_env>("splice-in-closure-heap-env");
    define<compile_lambda_1>("compile-lambda-1");
    define<process_lambda>("process-lambda");
    define_special_form<compile_lambda>("lambda", "compile-lambda");
    define_special_form<compile_named_lambda>("named-lambda", "compile-named-lambda");
}

}  // namespace vorn
