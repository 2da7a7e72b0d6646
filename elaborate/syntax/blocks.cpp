#include "elaborate/syntax/blocks.h"

#include "elaborate/nodes/closure_node.h"
#include "elaborate/nodes/control_nodes.h"
#include "elaborate/nodes/result_types.h"
#include "elaborate/syntax/binding_syntax.h"
#include "elaborate/syntax/support.h"

namespace vorn {

// A name on its own declares a variable too, so one meant as the body's first expression declares its
// variable a second time: {let y = 3 y}.
static void refuse_redeclared_name(Form* form, BlockEnv* scope, Any datum) {
    auto* name = datum.try_as<Symbol*>();
    if (name && scope->get_binding_1(name))
        parse_error(form, name,
                    " is declared twice: a let's names come before its body, and a name on its own "
                    "there declares one");
}

static void declare_variables(Form* form, BlockEnv* scope, FeState* state, bool compile_initializers) {
    auto* builder = make<ClosedEnvBuilder>(scope);
    while (true) {
        const Any datum = form->ParsePeek();
        refuse_redeclared_name(form, scope, datum);
        if (!parse_binding(builder, datum, scope, state, "eval-before?"_key = compile_initializers)) break;
        pop(form);
    }
    builder->close();
}

static void turn_initializers_into_assignments(BlockEnv* scope, FeState* state, Buffer* body) {
    for (Variable* variable : variables_of(scope)) {
        if (variable->initial_value.is_void()) continue;
        Node* value = compile(std::exchange(variable->initial_value, {}), scope, state);
        Node* assignment = placed(scope->make_assign_node(variable->name, value, 0), value);
        body->put(placed_by_default(assignment, scope->block));  // `void` has no position
    }
}

static Type* join_result_types(BlockNode* block, Buffer* types) {
    Type* joined = types->len ? types->aref(0).as<Type*>() : nullptr;
    for (int i = 1; i < types->len; ++i) joined = if_result_type(block, joined, types->aref(i).as<Type*>());
    return joined;
}

Node* really_compile_block_body(Symbol* tag, Form* form, Env* env, FeState* state,
                                Key<int, "ret?"> yields_last, Key<int, "loop?"> loops,
                                Key<int, "letrec?"> recursive) {
    Buffer* result_types = get_buffer();
    auto* scope = make<BlockEnv>(env, result_types);
    auto* block = placed(make<BlockNode>(scope), form);
    scope->add_tag(tag, block);

    Buffer* body = get_buffer();
    declare_variables(form, scope, state, !recursive.value());
    if (recursive.value()) turn_initializers_into_assignments(scope, state, body);

    const bool has_statements = !is_exhausted(form);
    compile_remaining(form, scope, state, body);
    if (yields_last.value() && has_statements) result_types->put(body->aref(body->len - 1).as<Node*>()->type);
    if (loops.value()) body->put(placed(make<ContinueNode>(block), block));

    block->body = body->take<Node*>();
    block->type = join_result_types(block, result_types);
    scope->ret_types = nullptr;
    result_types->Recycle();
    return block;
}

static Node* compile_block(Form* form, Env* env, FeState* state) {
    return really_compile_block("void"_sym, form, env, state);
}

static Node* compile_loop(Form* form, Env* env, FeState* state) {
    return really_compile_block("void"_sym, form, env, state, "loop?"_key = true);
}

static Node* compile_let(Form* form, Env* env, FeState* state) {
    return really_compile_block(nullptr, form, env, state, "ret?"_key = true);
}

static Node* compile_letrec(Form* form, Env* env, FeState* state) {
    return really_compile_block(nullptr, form, env, state, "ret?"_key = true, "letrec?"_key = true);
}

static Symbol* read_tag(Form* form, const char* complaint) {
    const Any tag = pop(form);
    if (!tag.is<Symbol*>()) parse_error(form, complaint, tag);
    return tag.as<Symbol*>();
}

static Node* compile_tagged_block(Form* form, Env* env, FeState* state) {
    return really_compile_block(read_tag(form, "Bad tag in tagged block "), form, env, state);
}

static Node* compile_tagged_loop(Form* form, Env* env, FeState* state) {
    return really_compile_block(read_tag(form, "Bad tag in tagged loop "), form, env, state,
                                "loop?"_key = true);
}

static Node* find_target(Symbol* tag, Env* env, Form* form, const char* complaint) {
    Node* block = env->lookup_tag(tag);
    if (!block) parse_error(form, complaint);
    return block;
}

// A symbol after `break` is a tag if some block has it, and otherwise the value.
static Node* compile_break(Form* form, Env* env, FeState* state) {
    Any datum = pop(form);
    auto* tag = datum.try_as<Symbol*>();
    Node* target = tag ? env->lookup_tag(tag) : nullptr;
    if (target) {
        datum = pop(form);
        if (!is_exhausted(form)) parse_error(form, "Bad break form");
    } else {
        target = find_target("void"_sym, env, form, "Break tag not found");
    }
    return make<BreakNode>(target, datum.is_void() ? nullptr : compile(datum, env, state));
}

static Node* compile_continue(Form* form, Env* env, FeState*) {
    Symbol* tag = is_exhausted(form) ? "void"_sym : pop_last_symbol(form);
    if (!tag) parse_error(form, "Bad continue form");
    return make<ContinueNode>(find_target(tag, env, form, "Continue tag not found"));
}

// Whether a return of so many values from this body gives its procedure other results than it has.
static bool is_unsuited(Node* body, Env* env, int values) {
    ClosureNode* procedure = env->get_containing_closure_node();
    return procedure && cast<BlockNode>(body)->lenv->next == procedure->penv &&
           procedure->wrong_return(values);
}

static Node* compile_return(Form* form, Env* env, FeState* state) {
    Node* target = find_target(return_tag(), env, form, "Return tag not found");
    Nodes* values = compile_remaining(form, env, state)->take<Node*>();
    if (values->length > 1) {
        if (is_unsuited(target, env, values->length)) return make<UnsuitedMvReturnNode>(target, values);
        return make<MvReturnNode>(target, values);
    }
    Node* value = values->length ? values->at(0) : nullptr;
    if (is_unsuited(target, env, values->length)) return make<UnsuitedReturnNode>(target, value);
    return make<BreakNode>(target, value);
}

void declare_blocks() {
    define_constant("return-tag", return_tag());
    define(really_compile_block, "really-compile-block");
    define_special_form<compile_block>("block", "compile-block");
    define_special_form<compile_loop>("loop", "compile-loop");
    define_special_form<compile_let>("begin", "compile-begin");
    define_special_form<compile_let>("let", "compile-let");
    define_special_form<compile_letrec>("letrec", "compile-letrec");
    define_special_form<compile_tagged_block>("tagged-block", "compile-tagged-block");
    define_special_form<compile_tagged_loop>("tagged-loop", "compile-tagged-loop");
    define_special_form<compile_break>("break", "compile-break");
    define_special_form<compile_continue>("continue", "compile-continue");
    define_special_form<compile_return>("return", "compile-return");
}

}  // namespace vorn
