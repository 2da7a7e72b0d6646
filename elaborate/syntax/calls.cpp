#include "elaborate/syntax/calls.h"

#include <algorithm>

#include "elaborate/nodes/call_nodes.h"
#include "elaborate/syntax/front_end_states.h"
#include "elaborate/syntax/support.h"
#include "kernel/dynamic.h"

namespace vorn {

bool is_dynamic(Node* node) { return node->type == type_of<Dynamic*>(); }

int parse_argument_list(Arguments* arguments, Form* form, Env* env, FeState* state, int reserve) {
    Buffer* positional = get_buffer();
    Buffer* keyword_names = get_buffer();
    Buffer* keyword_values = get_buffer();
    for (int i = 0; i < reserve; ++i) positional->put({});

    bool any_dynamic = false;
    for (Any datum = pop(form); !datum.is_void(); datum = pop(form)) {
        Buffer* destination = positional;
        if (Form* keyword = open_form(datum, ":KEY"_sym)) {
            const Any name = pop(keyword);
            datum = pop(keyword);
            if (!name.is<Symbol*>() || datum.is_void()) parse_error(keyword, "bad = form");
            keyword_names->put(name);
            destination = keyword_values;
        }
        Node* value = compile(datum, env, state);
        any_dynamic |= is_dynamic(value);
        destination->put(value);
    }

    arguments->args = positional->take<Node*>();
    arguments->keyword_names = keyword_names->take<Symbol*>();
    arguments->keyword_args = keyword_values->take<Node*>();
    return any_dynamic;
}

Node* get_system_proc(Any name) { return compile(name, vorn_env, system_fe_state); }

Node* system_call(Any name, std::initializer_list<Node*> arguments) {
    auto* call = make<CallNode>(get_system_proc(name));
    call->arguments->args = array_of(arguments);
    return call;
}

Node* system_call(Any name, std::initializer_list<Node*> leading, Form* form, Env* env, FeState* state) {
    auto* call = make<CallNode>(get_system_proc(name));
    parse_argument_list(call->arguments, form, env, state, leading.size());
    std::copy(leading.begin(), leading.end(), call->arguments->args->begin());
    return call;
}

// Turns {f x ...} into {caller f x ...}.
static void call_through(Symbol* caller, CallNode* call, Node* procedure) {
    Nodes* given = call->arguments->args;
    Nodes* arguments = new_array<Node*>(given->length + 1);
    arguments->at(0) = procedure;
    std::copy(given->begin(), given->end(), arguments->begin() + 1);
    call->arguments->args = arguments;
    call->init(get_system_proc(caller));
}

Node* compile_procedure_call(Node* procedure, Form* form, Env* env, FeState* state) {
    Type* type = procedure->type;
    if (type == type_of<Type*>()) return really_compile_new(nullptr, procedure, form, env, state);
    if (!is_any(type) && !is_dynamic(procedure) && !type_as<ProcType>(type))
        parse_error(form, "Attempt to call non-procedure ", get_node_name(procedure));

    auto* call = allocate<CallNode>();
    if (parse_argument_list(call->arguments, form, env, state, 0) || is_dynamic(procedure))
        call_through("dynamic-call"_sym, call, procedure);
    else if (is_any(type))
        call_through("call"_sym, call, procedure);
    else
        call->init(procedure);
    return call;
}

Node* compile_call(Any head, Form* form, Env* env, FeState* state) {
    if (Form* member = open_form(head, ":SLOT"_sym)) return compile_method_call(member, form, env, state);
    return compile_procedure_call(compile(head, env, state), form, env, state);
}

template <class... Operands>
static Node* compile_fixed_call(Any name, Operands... operands) {
    return system_call(name, {operands...});
}

void declare_calls() {
    define<parse_argument_list>("parse-argument-list");
    define<get_system_proc>("get-system-proc");
    define<compile_procedure_call>("compile-procedure-call");
    define<compile_call>("compile-call");
    define<compile_fixed_call<Node*>>("compile-call-1");
    define<compile_fixed_call<Node*, Node*>>("compile-call-2");
    define<compile_fixed_call<Node*, Node*, Node*>>("compile-call-3");
    define<compile_fixed_call<Node*, Node*, Node*, Node*>>("compile-call-4");
    define<compile_fixed_call<Node*, Node*, Node*, Node*, Node*>>("compile-call-5");
}

}  // namespace vorn
