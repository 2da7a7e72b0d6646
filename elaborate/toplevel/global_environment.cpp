#include "elaborate/toplevel/global_environment.h"

#include <string>

#include "elaborate/scopes/binding_table.h"
#include "elaborate/scopes/env.h"
#include "elaborate/toplevel/form_expanders.h"
#include "runtime/signature.h"

namespace vorn {

void adopt_declared_globals() {
    for (Binding* waiting = take_global_bindings(); waiting;)
        add_binding(vorn_env->bindings, std::exchange(waiting, waiting->next));
}

Env* InitVornEnv() {
    adopt_declared_globals();
    remove_binding(vorn_env->bindings, "main"_sym);
    for (Type* bucket : *system_type_table())
        for (Type* type : chain(bucket))
            if (is_class(type)) type->package = nullptr;
    return vorn_env;
}

Closure* define_expander_procedure(const char* name, const char* suffix, TypeSpec& type, Word code,
                                   int access) {
    return define_procedure((std::string(name) + suffix).c_str(), type, code, access);
}

void bind_macro(const char* name, int access, MacroExpander* expander) {
    define_macro(vorn_env->builder, intern(name), access, expander);
}

void bind_form_reader(const char* name, int access, FormReaderProc* expander) {
    define_form_reader(vorn_env->builder, intern(name), access, expander);
}

void bind_form_expander(const char* name) {
    define_form_expander(vorn_env->builder, intern(name), expander_name(intern(name)));
}

}  // namespace vorn
