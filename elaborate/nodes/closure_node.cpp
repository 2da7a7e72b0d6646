#include "elaborate/nodes/closure_node.h"

#include "elaborate/nodes/activation.h"
#include "elaborate/nodes/entry_stubs.h"
#include "elaborate/x86/debug_info.h"
#include "kernel/format.h"
#include "kernel/hooks.h"
#include "runtime/runtime.h"

namespace vorn {

// What a closure takes of a variable: its cell if it has to be shared, and otherwise its value.
static Any capture(Variable* variable, EnvFrame* frame) {
    while (frame->lenv != variable->binder) frame = frame->enclosing();
    Any& slot = frame->slot(variable->offset);
    // Only a closure typed into the debugger finds the cell still missing.
    if (variable->is_boxed() && slot.type != type_of<ValueCell*>()) slot = new_cell(slot);
    return slot;
}

static EnvFrame* make_heap_closure_env(HeapClosureEnv* scope, EnvFrame* frame) {
    if (!scope) return nullptr;
    auto* heap_frame = allocate<HeapEnvFrame>();
    heap_frame->frame = new_array<Any>(scope->runtime_size);
    heap_frame->lenv = scope;
    heap_frame->slot(0) = nearest_heap_frame(frame);
    for (HeapClosureVar* variable : captured_variables_of(scope))
        heap_frame->slot(variable->offset) = capture(variable->real_var, frame);
    return heap_frame;
}

static void init_environment(InterpretedClosureEnv* self, EnvFrame* env, ClosureNode* node) {
    self->env = env;
    self->node = node;
}

static InterpretedClosureEnv* make_environment(EnvFrame* heap_frame, ClosureNode* node) {
    auto* environment = allocate<InterpretedClosureEnv>();
    init_environment(environment, heap_frame, node);
    return environment;
}

static Any run_closure(ClosureNode* self, EnvFrame* frame, CState*) {
    const Word code = entry_stub_for(self);
    return {self->sig,
            to_word(make_closure(code, make_environment(make_heap_closure_env(self->cvars, frame), self)))};
}

static void static_run(ClosureNode* self, Closure* closure) {
    closure->code = entry_stub_for(self);
    closure->env = make_environment(nullptr, self);
}

// At the body's last statement, after which it ended.
void no_value_returned(ClosureNode* procedure) {
    const Nodes* statements = procedure->body->body;
    Node* end = statements->length ? statements->at(statements->length - 1) : procedure;
    runtime_error(end, procedure_in_words(procedure), " ended without return");
}

static Any default_value(Variable* keyword, EnvFrame* frame, CState* control) {
    Any value;
    evaluate(initializer_node(keyword), frame, control, value);
    return kept_as(value, keyword->type);
}

Any interpret_call(const Word* arguments, InterpretedClosureEnv* environment) {
    ClosureNode* procedure = environment->node;
    OnStack<CState> control;
    EnvFrame* frame = NEW_STACK_FRAME(procedure->penv, environment->env);
    clear_variables(frame);
    push_frame(frame);

    for (Variable* parameter : variables_of(procedure->penv)) {
        const Word* words = arguments;
        arguments += words_of(parameter->type);
        if (initializer_node(parameter)) {
            const bool is_supplied = *arguments++;
            if (!is_supplied) {
                bind(parameter, frame, default_value(parameter, frame, control.get()));
                continue;
            }
            List* pair = (new (__builtin_alloca(sizeof(OnStack<List>))) OnStack<List>)->get();
            pair->first = parameter->name;
            pair->rest = std::exchange(frame->supplied_keywords, pair);
        }
        Any value = take_words(words, parameter->type);
        // The rest vector lies in the caller's frame, which a closure can outlive.
        const bool is_rest = procedure->sig->rest_args && !parameter->next;
        if (is_rest && parameter->closed_over) value = copy_vector(value.as<Vector*>());
        bind(parameter, frame, kept_as(value, parameter->type));
    }
    return finish_call(procedure, frame, control.get());
}

InterpretedClosureEnv* interpreted_environment(const Closure* closure) {
    const Object* env = closure->env;
    const bool is_interpreted = env && class_of(env) == type_of<InterpretedClosureEnv*>();
    return is_interpreted ? static_cast<InterpretedClosureEnv*>(closure->env) : nullptr;
}

static Text* qualified_name(Symbol* class_name, Symbol* name) {
    if (class_name) return format_text("~a.~a", class_name, name);
    return name ? name->pname : ""_text;
}

Text* procedure_in_words(ClosureNode* procedure) {
    if (procedure->anonymous && !procedure->debug_name) return "A lambda"_text;
    Text* name = qualified_name(procedure->class_name, procedure->shown_name());
    return format_text(procedure->class_name ? "Method ~a" : "Procedure ~a", name);
}

Text* proc_or_method_name(Word address) {
    const auto* closure = from_word<Closure*>(address);
    if (!closure) return ""_text;
    if (InterpretedClosureEnv* environment = interpreted_environment(closure))
        return qualified_name(environment->node->class_name, environment->node->shown_name());
    const ProcDebugInfo* info = pc_to_debug_info(static_cast<int>(closure->code));
    return info ? qualified_name(info->class_name, info->method_name) : ""_text;
}

void declare_closure_node() {
    Class<"closure-node", ClosureNode, Node>()
        .field("class-name", &ClosureNode::class_name)
        .field("method-name", &ClosureNode::method_name)
        .field("debug-name", &ClosureNode::debug_name)
        .field("penv", &ClosureNode::penv)
        .field("body", &ClosureNode::body)
        .field("arg-words", &ClosureNode::arg_words)
        .field("sig", &ClosureNode::sig)
        .field("cvars", &ClosureNode::cvars)
        .field("anonymous?", &ClosureNode::anonymous)
        .override<run_closure>("run")
        .method<&ClosureNode::static_run, static_run>("static-run")
        .abstract<&ClosureNode::generate_native>("generate-native")
        .abstract<&ClosureNode::generate_c>("generate-c")
        .abstract<&ClosureNode::linearize_native>("linearize-native");
    Class<"interpreted-closure-env", InterpretedClosureEnv>()
        .field("env", &InterpretedClosureEnv::env)
        .field("node", &InterpretedClosureEnv::node)
        .init<init_environment>();
    define<make_heap_closure_env>("make-heap-closure-env");
    define<proc_or_method_name>("proc-or-method-name");
    kernel_hooks.proc_or_method_name = proc_or_method_name;
}

}  // namespace vorn
