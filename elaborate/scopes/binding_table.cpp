#include "elaborate/scopes/binding_table.h"

#include "elaborate/scopes/compile_errors.h"
#include "kernel/printer.h"
#include "runtime/runtime.h"

namespace vorn {

static bool redefinitions_allowed = false;

static Binding*& bucket_of(BindingTable* table, Symbol* name) {
    return table->at(name->hash & (binding_table_buckets - 1));
}

BindingTable* make_binding_table() {
    return new_array<Binding*>(binding_table_buckets, the_current_context()->default_area);
}

Binding* lookup_binding(BindingTable* table, Symbol* name) {
    for (Binding* binding : chain(bucket_of(table, name)))
        if (binding->name == name) return binding;
    return nullptr;
}

// What the library declares has no binder: a program's globals are bound by the scope that defines them.
static bool is_from_library(Binding* global) { return !global->binder; }

static void redefine(Binding* existing, Binding* binding) {
    const bool same_procedure_type = existing->type == binding->type && type_as<ProcType>(binding->type);
    if (!same_procedure_type && !redefinitions_allowed)
        refuse_in_source("Incompatible redefinition of ", binding->name,
                         is_from_library(existing) ? ", which the library defines" : "");
    existing->type = binding->type;
    existing->initial_value = binding->initial_value;
    if (same_procedure_type) output("Redefining ", binding->name);
}

Binding* add_binding(BindingTable* table, Binding* binding) {
    if (Binding* existing = lookup_binding(table, binding->name)) {
        redefine(existing, binding);
        return existing;
    }
    Binding*& bucket = bucket_of(table, binding->name);
    binding->next = bucket;
    bucket = binding;
    return binding;
}

void remove_binding(BindingTable* table, Symbol* name) {
    Binding** link = &bucket_of(table, name);
    while (*link && (*link)->name != name) link = &(*link)->next;
    if (*link) *link = (*link)->next;
}

void allow_redefinitions() { redefinitions_allowed = true; }

void declare_binding_table() {
    define_constant("binding-table-buckets", binding_table_buckets);
    define_constant("binding-table", type_of<BindingTable*>());
    define<make_binding_table>("make-binding-table");
    define<lookup_binding>("lookup-binding");
    define<add_binding>("add-binding");
    define<remove_binding>("remove-binding");
    define<allow_redefinitions>("allow-redefinitions");
}

}  // namespace vorn
