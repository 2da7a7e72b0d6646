#include "elaborate/syntax/front_end_states.h"

#include "elaborate/syntax/class_def.h"
#include "elaborate/syntax/support.h"
#include "elaborate/toplevel/packages.h"
#include "kernel/loaded_file.h"

namespace vorn {

static void include(FeState* self, File* file, OpenEnv* env) { include_file(file, env, self); }

static Package* require(FeState*, OpenEnv* env, Symbol* name, LoadedFile* file) {
    return require_file(env, name, file);
}

static void init_interactive(VoidFeState* self, int native_code) { self->native_code = native_code & 1; }

[[noreturn]] static void refuse(const char* method) {
    compiler_error("called ", method, " in void-fe-state");
}

static void refuse_definition(VoidFeState*, TopLevelDef*, Text*) { refuse("add-top-level-def"); }
static void refuse_undefined_class(VoidFeState*, Type*) { refuse("add-undefined-class"); }
static void refuse_removal(VoidFeState*, Type*) { refuse("remove-undefined-class"); }
static void refuse_finish(VoidFeState*) { refuse("finish-compilation"); }

static void init_for_file(DefaultFeState* self, Form* form, LoadedFile* file_info, Key<int> native_code) {
    self->FeState::init(form, file_info, "native-code?"_key = native_code.value());
}

static void add_dependency(DefaultFeState* self, Any dependency) {
    self->file_info->add_dependency(dependency);
}

// The initial values of fields are compiled as their classes are finished. Those classes go first,
// while a reference still finishes whatever it names.
static void finish_compilation(DefaultFeState* self) {
    for (TopLevelDef* definition : chain(self->tldefs->next)) {
        if (self->undefined_classes) break;
        if (definition->b->incomplete && is_a<ClassDef>(definition) && has_initial_values(definition->class_))
            definition->finish(self);
    }
    self->finish_compilation.of<FeState>();
}

FeState* elaborator_fe_state() { return make<VoidFeState>(false); }

void schedule_definition(TopLevelDef* definition, Text* source, FeState* state) {
    if (defers_definitions(state))
        state->add_top_level_def(definition, source);
    else
        definition->finish(state);
}

void declare_front_end_states() {
    Class<"void-fe-state", VoidFeState, FeState>()
        .init<init_interactive>()
        .override<do_nothing>("swap-form")
        .override<refuse_definition>("add-top-level-def")
        .override<refuse_undefined_class>("add-undefined-class")
        .override<refuse_removal>("remove-undefined-class")
        .override<refuse_finish>("finish-compilation")
        .override<include>("include")
        .override<require>("require");
    Class<"default-fe-state", DefaultFeState, FeState>()
        .init<init_for_file>()
        .override<finish_compilation>("finish-compilation")
        .override<include>("include")
        .override<require>("require")
        .override<add_dependency>("add-dependency");

    define<elaborator_fe_state>("elaborator-fe-state");
    define_constant(system_fe_state, "system-fe-state", make<VoidFeState>(false));
    system_fe_state->package = vorn_env;
}

}  // namespace vorn
