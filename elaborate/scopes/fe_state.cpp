#include "elaborate/scopes/fe_state.h"

#include "elaborate/reader/form.h"
#include "elaborate/scopes/compile_errors.h"
#include "kernel/format.h"
#include "kernel/intern_types.h"
#include "kernel/string_buffer.h"
#include "kernel/symbols.h"
#include "runtime/runtime.h"

namespace vorn {

TopLevelDef* pending_definition(Binding* global) { return global->initial_value.try_as<TopLevelDef*>(); }

static void init(FeState* self, Form* form, LoadedFile* file_info, Key<int> native_code) {
    self->tldefs = self->last_tldef = allocate<TopLevelDef>();
    self->form = form;
    self->file_info = file_info;
    self->native_code = native_code.value() & 1;
}

static Form* swap_form(FeState* self, Form* form) { return std::exchange(self->form, form); }

static void add_top_level_def(FeState* self, TopLevelDef* definition, Text*) {
    self->last_tldef->next = definition;
    self->last_tldef = definition;
}

static void add_undefined_class(FeState* self, Type* type) {
    self->undefined_classes = cons(type, self->undefined_classes);
}

static void remove_undefined_class(FeState* self, Type* type) {
    List** link = &self->undefined_classes;
    while (*link && (*link)->first != Any(type)) link = &(*link)->rest;
    if (!*link) compiler_error("didn't find undefined class to remove");
    *link = (*link)->rest;
}

static void finish_compilation(FeState* self) {
    if (self->form) self->form->line = -1;  // what goes wrong from here on is not on the last line read
    if (self->undefined_classes)
        parse_error(self, "Class ", self->undefined_classes->first.as<Type*>()->name, " not defined");
    self->second_pass = true;
    for (TopLevelDef* definition : chain(self->tldefs->next))
        if (definition->b->incomplete) definition->finish(self);
}

static Symbol* anonymous_name(FeState* self) {
    return text_to_symbol(format_text("anon~d", self->gen_count++));
}

// The class's address is part of its signature, so that two classes of one name never share it.
static void write_unique_class_name(FeState*, Type* type, OutputPort* port) {
    auto* signature = cast<StringBuffer>(port);
    const std::string_view name = type->name->view();
    signature->append(class_code);
    write_len(signature, static_cast<int>(name.size()) + word_bytes);
    for (int shift = 0; shift < word_bits; shift += 8)
        signature->append(static_cast<char>(to_word(type) >> shift));
    signature->append(name);
}

void declare_fe_state() {
    Class<"top-level-def", TopLevelDef>()
        .field("next", &TopLevelDef::next)
        .field("b", &TopLevelDef::b)
        .field("class", &TopLevelDef::class_)
        .field("cl", &TopLevelDef::cl)
        .abstract<&TopLevelDef::finish>("finish");
    Class<"fe-state", FeState>()
        .field("tldefs", &FeState::tldefs)
        .field("last-tldef", &FeState::last_tldef)
        .field("form", &FeState::form)
        .field("undefined-classes", &FeState::undefined_classes)
        .field("file-info", &FeState::file_info)
        .field("gen-count", &FeState::gen_count)
        .field("package", &FeState::package)
        .field("class", &FeState::class_)
        .bit("second-pass?", BIT(second_pass))
        .bit("native-code?", BIT(native_code))
        .init<init>()
        .method<&FeState::swap_form, swap_form>("swap-form")
        .method<&FeState::add_top_level_def, add_top_level_def>("add-top-level-def")
        .method<&FeState::add_undefined_class, add_undefined_class>("add-undefined-class")
        .method<&FeState::remove_undefined_class, remove_undefined_class>("remove-undefined-class")
        .method<&FeState::finish_compilation, finish_compilation>("finish-compilation")
        .method<&FeState::anonymous_name, anonymous_name>("anonymous-name")
        .method<&FeState::write_unique_class_name, write_unique_class_name>("write-unique-class-name")
        .abstract<&FeState::include>("include")
        .abstract<&FeState::require>("require")
        .method<&FeState::add_dependency, do_nothing>("add-dependency")
        .method<&FeState::add_toplevel_variable_binding, do_nothing>("add-toplevel-variable-binding")
        .method<&FeState::record_procedure, do_nothing>("record-procedure");
}

}  // namespace vorn
