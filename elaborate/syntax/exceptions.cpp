// `try` and `throw`. The body and each clause of a try are blocks of their own, which no break, continue or
// return may leave: a jump would skip the unlinking of the catch frame.
#include "elaborate/nodes/control_nodes.h"
#include "elaborate/syntax/support.h"

namespace vorn {

struct TryBlockEnv : BlockEnv {
    Base<Form> form;  // only for its position, where errors are reported

    INIT(Env* parent, Text* source, int line);
};

static void init(TryBlockEnv* self, Env* parent, Text* source, int line) {
    self->form->source = source;
    self->form->line = line;
    self->BlockEnv::init(parent, nullptr);
}

static Node* lookup_tag(TryBlockEnv* self, Symbol* tag) {
    if (self->next->lookup_tag(tag)) parse_error(self, "Can't return, break or continue out of try form");
    return nullptr;
}

static BlockNode* make_clause(Position position, Env* env, Symbol* variable = nullptr, Type* type = nullptr) {
    auto* scope = make<TryBlockEnv>(env, position.source, position.line);
    auto* builder = make<ClosedEnvBuilder>(scope);
    if (variable) builder->add_binding(variable, type, {});
    builder->close();

    auto* block = placed(make<BlockNode>(scope), position);
    scope->add_tag(nullptr, block);
    return block;
}

static BlockNode* with_statements(BlockNode* clause, Form* form, FeState* state) {
    clause->body = compile_remaining(form, clause->lenv, state)->take<Node*>();
    return clause;
}

static BlockNode* process_catch_form(Form* clause, Env* env, FeState* state) {
    const Position start = clause;
    auto* parameters = pop(clause).try_as<Form*>();
    if (!parameters) parse_error(clause, "Bad parameter spec in try");

    const Any variable = pop(parameters);
    Form* typed = open_form(variable, ":TYPE"_sym);
    auto* name = (typed ? pop(typed) : variable).try_as<Symbol*>();
    if (!name) parse_error(clause, "bad catch clause var");
    Type* type = typed ? elaborate_type(pop(typed), env, state) : type_of<Object*>();
    if (!is_class(type)) parse_error(clause, "catch clause var must be an object type");

    return with_statements(make_clause(start, env, name, type), clause, state);
}

static Node* compile_try(Form* form, Env* env, FeState* state) {
    BlockNode* body = make_clause(form, env);
    Buffer* statements = get_buffer();
    Buffer* catches = get_buffer();
    BlockNode* final = nullptr;

    while (!is_exhausted(form)) {
        const Any datum = pop(form);
        auto* element = datum.try_as<Form*>();
        if (!element) parse_error(form, "try takes only forms, not ", datum);
        if (open_form(element, "catch"_sym)) {
            catches->put(process_catch_form(element, env, state));
        } else if (open_form(element, "finally"_sym)) {
            if (!is_exhausted(form)) parse_error(form, "finally must be last inside try form");
            final = with_statements(make_clause(element, env), element, state);
        } else {
            if (catches->len) parse_error(form, "catch clauses must come after body of try");
            statements->put(compile(element, body->lenv, state));
        }
    }

    body->body = statements->take<Node*>();
    if (body->body->length == 0) parse_error(form, "try has no body");
    return make<TryNode>(body, catches->take<BlockNode*>(), final);
}

static Node* compile_throw(Form* form, Env* env, FeState* state) {
    Node* value = get_next_node(form, env, state);
    if (!is_any(value->type) && !is_class(value->type))
        parse_error(form, "thrown value must be an object type");
    return make<ThrowNode>(value);
}

void declare_exceptions() {
    Class<"try-block-env", TryBlockEnv, BlockEnv>()
        .base(&TryBlockEnv::form)
        .init<init>()
        .override<lookup_tag>("lookup-tag");

    define<process_catch_form>("process-catch-form");
    define_special_form<compile_try>("try", "compile-try");
    define_special_form<compile_throw>("throw", "compile-throw");
}

}  // namespace vorn
