#include "elaborate/scopes/env.h"

#include "runtime/runtime.h"

namespace vorn {

static Package* get_package_env(Env* self) { return self->next ? self->next->get_package_env() : nullptr; }

static Type* current_class(Env* self) { return self->next->current_class(); }

static Binding* add_constant_binding(TypeBuilder* self, Symbol* name, Type* type, Any value) {
    Binding* binding = self->add_binding(name, type, value);
    binding->constant = true;
    return binding;
}

void declare_env() {
    Class<"env", Env, Type>()
        .field("next", &Env::next)
        .abstract<&Env::add_incomplete_binding>("add-incomplete-binding")
        .method<&Env::get_containing_closure_node, do_nothing>("get-containing-closure-node")
        .method<&Env::heap_env, do_nothing>("heap-env?")
        .method<&Env::get_package_env, get_package_env>("get-package-env")
        .method<&Env::captures_binding, do_nothing>("captures-binding")
        .abstract<&Env::get_binding>("get-binding")
        .abstract<&Env::get_compile_time_value>("get-compile-time-value")
        .abstract<&Env::make_reference_node>("make-reference-node")
        .abstract<&Env::make_closure_reference_node>("make-closure-reference-node")
        .abstract<&Env::lookup_value>("lookup-value")
        .abstract<&Env::make_assign_node>("make-assign-node")
        .abstract<&Env::make_closure_assign_node>("make-closure-assign-node")
        .abstract<&Env::assign_value>("assign-value")
        .method<&Env::lookup_tag, do_nothing>("lookup-tag")
        .method<&Env::current_class, current_class>("current-class");
    Class<"type-builder", TypeBuilder>()
        .abstract<&TypeBuilder::add_binding>("add-binding")
        .abstract<&TypeBuilder::add_proc_binding>("add-proc-binding")
        .method<&TypeBuilder::add_constant_binding, add_constant_binding>("add-constant-binding")
        .abstract<&TypeBuilder::add_form_compiler>("add-form-compiler");
}

}  // namespace vorn
