// Compiles whole procedures, and the expressions inside them that make closures.
//
// A nested procedure is compiled to code of its own, which shares the static environment of the outermost
// one. Each evaluation of its expression pairs that code with a new heap frame.
#include "elaborate/nodes/closure_node.h"
#include "elaborate/nodes/control_nodes.h"
#include "elaborate/nodes/reference_nodes.h"
#include "elaborate/scopes/env.h"
#include "elaborate/x86/debug_info.h"
#include "elaborate/x86/file_state.h"
#include "elaborate/x86/linearize.h"
#include "kernel/any_ops.h"
#include "kernel/contexts.h"
#include "runtime/runtime.h"

namespace vorn {

// Parameters.

static Node* default_of(Variable* parameter) { return parameter->initial_value.try_as<Node*>(); }

static void place_parameters(ClosureNode* procedure, ProcState* ps) {
    int word = 0;
    if (needs_hidden_result(procedure->sig->ret_types)) ps->retvalue_arg = ps->scratch<ArgIn>(word++);
    ps->envp = ps->scratch<ArgIn>(word + procedure->arg_words);

    for (Variable* parameter : variables_of(procedure->penv)) {
        ps->debug_info->add_local_var_info(parameter->name, word, LocalVarInfo::argument, parameter->type);
        place_variable(
            ps, parameter,
            is_any(parameter->type) ? ps->scratch<PairedArgIn>(ps->area, word) : ps->scratch<ArgIn>(word));
        word += words_of(parameter->type) + (default_of(parameter) ? 1 : 0);
    }
}

template <class Body>
static void unless_supplied(ProcState* ps, Variable* keyword, const Body& body) {
    Operand* supplied = ps->scratch<ArgIn>(keyword->location->number + words_of(keyword->type));
    skip_if(ps, supplied, ne_opcode, zero_operand, body);
}

// A default can mention any parameter, so they all hold something sound before the first is evaluated.
static void receive_parameters(ClosureNode* procedure, ProcState* ps) {
    bool may_be_read_early = false;
    for (Variable* parameter : variables_of(procedure->penv)) {
        Operand* home = parameter->location;
        if (Node* fallback = default_of(parameter)) {
            may_be_read_early |= !is_a<LiteralNode>(fallback);
            if (may_be_read_early)
                unless_supplied(ps, parameter,
                                [&] { generate_move(ps, zero_operand, home, parameter->type); });
        }
        // The rest vector lies in the caller's frame, which a closure may outlive.
        if (procedure->sig->rest_args && !parameter->next && parameter->closed_over) {
            call_routine<copy_vector>(ps, {home});
            take_result(ps, parameter->type, home);
        }
        // Whoever the caller is, a narrow parameter holds what a narrow variable can.
        if (is_narrow(parameter->type)) narrow(ps, home, home, parameter->type);
        box_if_shared(ps, parameter);
    }
    for (Variable* parameter : variables_of(procedure->penv))
        if (Node* fallback = default_of(parameter))
            unless_supplied(ps, parameter, [&] { assign_local(ps, parameter, fallback); });
}

// Procedures.

// The caller returns the state's area.
static ProcState* linearize_native(ClosureNode* self, FileState* file, int top_level) {
    Area* area = get_area();
    return try_catch(
        [&] {
            auto* ps = make_in<ProcState>(area, area, file, self, top_level);
            place_parameters(self, ps);
            receive_parameters(self, ps);
            linearize(self->body, ps, return_cont);
            ps->add<EpilogueInst>();
            return ps;
        },
        [&](Any thrown) -> ProcState* {
            return_area(area);
            throw_value(thrown);
        });
}

static Word compile_procedure(ClosureNode* procedure, FileState* file, bool top_level) {
    ProcState* ps = procedure->linearize_native(file, top_level);
    return try_finally(
        [&] {
            const Word code = emit_native_code(ps);
            ps->debug_info->address = code;
            the_environment()->pc_map->add_proc_info(ps->debug_info);
            return code;
        },
        [&] { return_area(ps->area); });
}

static Any generate_native(ClosureNode* self, Closure* closure, FileState* file) {
    const Word code = compile_procedure(self, file, true);
    closure->env = file->make_static_closure_env();
    closure->code = code;
    return {};
}

// Only a name for the address that generate-c answers: it has no instances.
struct CCode : Object {};

static CCode* generate_c(ClosureNode* self, FileState* file) {
    return from_word<CCode*>(compile_procedure(self, file, true));
}

// Heap frames.

static Type* type_in_heap_frame(HeapClosureVar* variable) {
    if (variable->real_var->is_boxed()) return type_of<ValueCell*>();
    // The frame's type must describe whole words, and a reference rather than an inline array.
    if (is_numeric(variable->type) && variable->type->immediate_size < word_bits) return type_of<int>();
    return type_as<StaticArrayType>(variable->type) ? type_of<Word>() : variable->type;
}

static Type* make_heap_closure_type(HeapClosureEnv* self) {
    auto* type = allocate<Type>(the_default_area());
    Binding** end = &type->bindings;
    int size = 0;
    const auto add_field = [&](Symbol* name, Type* field_type) {
        auto* field = *end = make_in<Binding>(the_default_area(), name, field_type, nullptr);
        end = &field->next;
        field->binder = type;
        field->offset = size;
        size += words_of(field_type) * word_bits;
        return field->offset;
    };

    add_field(nullptr, type_of<Type*>());  // the link
    add_field(nullptr, type_of<Type*>());  // the constants
    for (HeapClosureVar* variable : captured_variables_of(self))
        variable->closure_env_offset = add_field(variable->name, type_in_heap_frame(variable));
    in_area(the_default_area(), [&] { fill_env_type(type, size); });
    return self->env_type = type;
}

static void fill_environment(HeapClosureEnv* self, ProcState* ps, Operand* frame) {
    for (HeapClosureVar* variable : captured_variables_of(self))
        store_variable(ps, variable->real_var->location, frame, variable->closure_env_offset,
                       type_in_heap_frame(variable));
}

static Operand* make_heap_frame(ProcState* ps, HeapClosureEnv* captures) {
    Operand* frame = allocate_instance(ps, captures->env_type);
    store_variable(ps, ps->envp, frame, heap_frame_link_offset, type_of<Word>());
    store_variable(ps, ps->load_top_level_env(), frame, heap_frame_constants_offset, type_of<Word>());
    captures->fill_environment(ps, frame);
    return frame;
}

static Operand* linearize_closure(ClosureNode* self, ProcState* ps, int) {
    if (self->cvars) self->cvars->make_heap_closure_type();
    Binding* slot = ps->fstate->add_closure_code(compile_procedure(self, ps->fstate, !self->cvars));

    Operand* code = load_variable(ps, ps->load_top_level_env(), slot->offset, slot->type);
    Operand* environment = self->cvars ? make_heap_frame(ps, self->cvars) : ps->load_top_level_env();
    Operand* closure = allocate_instance(ps, type_of<Closure*>());
    store_variable(ps, code, closure, offsetof(Closure, code) * 8, type_of<Word>());
    store_variable(ps, environment, closure, offsetof(Closure, env) * 8, type_of<Object*>());
    return closure;
}

void declare_closure_code() {
    Class<"CCode", CCode>();
    Class<"closure-node", ClosureNode>(reopen)
        .override<linearize_closure>("linearize")
        .override<generate_native>("generate-native")
        .override<generate_c>("generate-c")
        .override<linearize_native>("linearize-native");
    Class<"heap-closure-env", HeapClosureEnv>(reopen)
        .override<make_heap_closure_type>("make-heap-closure-type")
        .override<fill_environment>("fill-environment");
}

}  // namespace vorn
