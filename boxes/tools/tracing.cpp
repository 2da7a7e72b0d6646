#include "boxes/tools/tracing.h"

#include <algorithm>
#include <vector>

#include "boxes/tools/text_evaluation.h"
#include "boxes/tools/trace_wrapper.h"
#include "boxes/tools/user_message.h"
#include "elaborate/nodes/closure_node.h"
#include "elaborate/scopes/debug_records.h"
#include "elaborate/scopes/env.h"
#include "elaborate/syntax/compile.h"
#include "elaborate/syntax/front_end_states.h"
#include "elaborate/syntax/no_method.h"
#include "elaborate/x86/debug_info.h"
#include "kernel/contexts.h"
#include "kernel/format.h"
#include "kernel/hash_table.h"
#include "kernel/invoke.h"
#include "kernel/lists.h"
#include "kernel/symbols.h"
#include "runtime/class_layout.h"
#include "runtime/signature.h"

namespace vorn {

PROCEDURE(text_to_sexpr, Any(Text* text));
PROCEDURE(swap_closure, void(Closure* a, Closure* b));
PROCEDURE(get_real_proc, Any(Symbol* name));
PROCEDURE(instrument_bookkeeping, int(Symbol* name, Any undo, int stops));
PROCEDURE(instrument_proc, void(Any procedure, Symbol* name, int stops));
PROCEDURE(instrument_method, void(Type* type, Symbol* method, Symbol* name, int stops));
PROCEDURE(really_instrument_proc, void(Any procedure, Symbol* name, int stops));
PROCEDURE(really_uninstrument, void(Symbol* name));
PROCEDURE(really_uninstrument_proc, void(Any procedure, Symbol* name));
PROCEDURE(really_uninstrument_method, void(Binding* binding, Type* type, Symbol* method, Symbol* name));

// A null closure stands for the binding's own.
PROCEDURE(smash_method_tables, void(Binding* binding, Type* type, Symbol* method, Closure* body));
PROCEDURE(smash_method_table_entry, void(Binding* binding, Type* type, Symbol* method, Closure* body));

// From a name to its real procedure, and from each closure that now runs a wrapper to that name.
static Global<HashTable*> traced_proc_table;

static Global<FeState*> trace_proc_fe_state;

// Of lists {name undo}.
static Global<List*> trace_procs;
static Global<List*> break_procs;

// Procedures

static Closure* closure_of(Any procedure) { return from_word<Closure*>(procedure.value); }

static Symbol* traced_name_of(Any procedure) {
    return type_as<ProcType>(procedure.type) ? traced_proc_table->get(closure_of(procedure)).as<Symbol*>()
                                             : nullptr;
}

void swap_closure_body(Closure* a, Closure* b) { std::swap(*a, *b); }

Any get_real_proc_body(Symbol* name) { return traced_proc_table->get(name); }

void really_instrument_proc_body(Any procedure, Symbol* name, int stops) {
    auto* type = type_as<ProcType>(procedure.type);
    if (!type) error("Attempt to trace non-procedure ", procedure);
    const Any wrapper = elaborate_top_level(make_instrumented_proc(type, name, stops), the_environment(),
                                            trace_proc_fe_state);
    traced_proc_table->put(name, wrapper);
    traced_proc_table->put(closure_of(procedure), name);
    swap_closure(closure_of(procedure), closure_of(wrapper));
}

// The real procedure is copied back and stays in the table, since a wrapper that has stopped at a breakpoint
// will still ask for it.
void really_uninstrument_proc_body(Any procedure, Symbol* name) {
    if (traced_name_of(procedure) != name) return;  // instrumenting it had failed
    *closure_of(procedure) = *closure_of(get_real_proc(name));
    traced_proc_table->remove(closure_of(procedure));
}

// Methods

static Any procedure_of(Binding* method) { return {method->type, method->initial_value.value}; }

void smash_method_table_entry_body(Binding* binding, Type* type, Symbol*, Closure* body) {
    replace_method_entries(type, binding, body ? body : binding->closure());
}

void smash_method_tables_body(Binding* binding, Type* type, Symbol* method, Closure* body) {
    for (Types* table : {system_type_table(), the_interned_types()})
        for (Type* bucket : *table)
            for (Type* heir : chain(bucket))
                if (is_class(heir) && heir->master && any_is_a(type, heir) &&
                    get_binding(heir, method) == binding)
                    smash_method_table_entry(binding, heir, method, body);
}

// Any class that was defined meanwhile has copied the wrapper, even one that is no subclass of the traced
// one.
void really_uninstrument_method_body(Binding* binding, Type*, Symbol* method, Symbol* name) {
    really_uninstrument_proc(procedure_of(binding), name);
    smash_method_tables(binding, binding->binder, method, nullptr);
}

// Bookkeeping

static void say_already_instrumented(Symbol* name) {
    user_message(format_text("~a is already instrumented", name));
}

int instrument_bookkeeping_body(Symbol* name, Any undo, int stops) {
    if (assq(name, break_procs) || assq(name, trace_procs)) {
        say_already_instrumented(name);
        return false;
    }
    Global<List*>& entries = stops ? break_procs : trace_procs;
    entries = cons(list_of(name, undo), entries);
    return true;
}

// Answers whether the name was listed.
static bool take_down(Symbol* name) {
    for (Global<List*>* entries : {&break_procs, &trace_procs}) {
        if (List* entry = assq(name, *entries)) {
            *entries = delq_in_place(entry, *entries);
            call(cadr(entry));
            return true;
        }
    }
    return false;
}

// A reload, or a second definition, gives a listed name a procedure that nothing has wrapped. The entry then
// speaks of one that no longer answers to the name, so it is taken down, and the name can be asked for again.
static void forget_if_redefined(Any procedure, Symbol* name) {
    if (traced_name_of(procedure) != name) take_down(name);
}

// One procedure can go by two names, and two wrappers around it could be undone in one order only.
static bool wrap_once(Any procedure, Symbol* name, Any undo, int stops) {
    if (is_used_by_wrappers(name)) error("Attempt to trace a part of the tracer ", name);
    forget_if_redefined(procedure, name);
    if (Symbol* other_name = traced_name_of(procedure)) {
        say_already_instrumented(other_name);
        return false;
    }
    if (!instrument_bookkeeping(name, undo, stops)) return false;
    really_instrument_proc(procedure, name, stops);
    return true;
}

void instrument_proc_body(Any procedure, Symbol* name, int stops) {
    wrap_once(procedure, name, closure([=] { really_uninstrument_proc(procedure, name); }), stops);
}

void instrument_method_body(Type* type, Symbol* method, Symbol* name, int stops) {
    Binding* binding = type ? get_binding(type, method) : nullptr;
    if (!binding || !binding->method)
        error("Attempt to trace method that does not exist ", type ? type->name : nullptr, ".", method);

    // All abstract methods share one closure.
    if (Closure* shared = no_method_closure(); binding->closure() == shared)
        binding->initial_value.value = to_word(make_closure(shared->code, shared->env, permanent_area));

    const Any undo = closure([=] { really_uninstrument_method(binding, type, method, name); });
    if (wrap_once(procedure_of(binding), name, undo, stops))
        smash_method_tables(binding, type, method, binding->closure());
}

void really_uninstrument_body(Symbol* name) {
    if (!take_down(name)) user_message(format_text("~a is not instrumented", name));
}

Any uninstrument_all_body() {
    for (Global<List*>* entries : {&trace_procs, &break_procs}) {
        for (Any entry : each(*entries)) call(cadr(entry.as<List*>()));
        *entries = nullptr;
    }
    return nullptr;
}

// Names as the user types them

Any text_to_sexpr_body(Text* text) { return length_of(text) ? parse_s_expr(text) : Any(); }

// The symbol that a procedure or a method is listed under, or null if the datum names neither.
static Symbol* listed_name(Any datum) {
    if (datum.is_void() || datum.is<Symbol*>()) return datum.as<Symbol*>();
    if (const DottedName name = as_dotted_name(datum); name.right.is<Symbol*>())
        return text_to_symbol(format_text("~a.~a", name.left, name.right));
    user_message("Bad procedure name"_text);
    return nullptr;
}

void instrument_body(Text* text, int stops) {
    const Any datum = text_to_sexpr(text);
    Symbol* name = listed_name(datum);
    if (!name) return;
    Form* typed = typed_in(text, stops ? "Break at"_text : "Trace"_text);
    if (const DottedName method = as_dotted_name(datum))
        instrument_method(elaborate_at(method.left, the_environment(), typed).as<Type*>(),
                          method.right.as<Symbol*>(), name, stops);
    else
        instrument_proc(elaborate_at(name, the_environment(), typed), name, stops);
}

void uninstrument_body(Text* text) {
    if (Symbol* name = listed_name(text_to_sexpr(text))) really_uninstrument(name);
}

// The stopped call

// The names of a compiled procedure's arguments, in the order of their words.
static std::vector<LocalVarInfo*> arguments_of(DynloadProcDebugInfo* info) {
    std::vector<LocalVarInfo*> arguments;
    for (LocalVarInfo* variable : chain(info->env ? info->env->locals : nullptr))
        if (variable->kind == LocalVarInfo::argument) arguments.push_back(variable);
    std::ranges::sort(arguments, {}, &LocalVarInfo::number);
    return arguments;
}

// Where the definition of the real procedure begins, and the names of its positional parameters.
static void describe_real_proc(StoppedProcedure& stopped, const Closure* real, int positional) {
    ListBuilder names;
    if (const InterpretedClosureEnv* interpreted = interpreted_environment(real)) {
        stopped.file = interpreted->node->source;
        stopped.line = interpreted->node->line;
        for (Variable* parameter : variables_of(interpreted->node->penv))
            if (positional-- > 0) names.append(parameter->name);
    } else if (auto* info = try_cast<DynloadProcDebugInfo>(pc_to_debug_info(real->code))) {
        stopped.file = info->fname;
        for (const LineNumber* entry : chain(info->line_number_info)) stopped.line = entry->line;
        for (LocalVarInfo* argument : arguments_of(info))
            if (positional-- > 0) names.append(argument->name);
    }
    stopped.parameters = names.finish();
}

StoppedProcedure stopped_procedure() {
    StoppedProcedure stopped{stopping_procedure(), nullptr, -1, nullptr};
    const Any real = stopped.name ? get_real_proc(stopped.name) : Any();
    auto* type = type_as<ProcType>(real.type);
    if (!type) return stopped;
    describe_real_proc(stopped, closure_of(real), type->arg_types->length);

    ListBuilder parameters;
    List* names = stopped.parameters;
    for (int i = 0; i < type->arg_types->length; ++i, names = names ? names->rest : nullptr)
        parameters.append(list_of(positional_name(i), names ? names->first : positional_name(i)));
    for (int i = 0; i < length_of(type->keyword_names); ++i)
        parameters.append(list_of(type->keyword_names->at(i), type->keyword_names->at(i)));
    if (type->rest_args) parameters.append(list_of("..."_sym, "..."_sym));
    stopped.parameters = parameters.finish();
    return stopped;
}

void declare_tracing() {
    define(instrument_bookkeeping, "instrument-bookkeeping");
    define(instrument_proc, "instrument-proc");
    define(really_instrument_proc, "really-instrument-proc");
    define(really_uninstrument, "really-uninstrument");
    define(really_uninstrument_proc, "really-uninstrument-proc");
    define(swap_closure, "swap-closure");
    define(instrument_method, "instrument-method");
    define(really_uninstrument_method, "really-uninstrument-method");
    define(smash_method_tables, "smash-method-tables");
    define(smash_method_table_entry, "smash-method-table-entry");
    define(get_real_proc, "get-real-proc");
    define(uninstrument_all, "uninstrument-all");
    define(text_to_sexpr, "text->sexpr");
    define(instrument, "instrument");
    define(uninstrument, "uninstrument");
    define_variable(traced_proc_table, "traced-proc-table", make<HashTable>());
    define_variable(trace_proc_fe_state, "trace-proc-fe-state", make<VoidFeState>(true));
    define_variable(trace_procs, "trace-procs");
    define_variable(break_procs, "break-procs");
}

}  // namespace vorn
