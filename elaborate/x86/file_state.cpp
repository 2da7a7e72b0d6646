#include "elaborate/x86/file_state.h"

#include "kernel/contexts.h"
#include "runtime/runtime.h"

namespace vorn {

static Binding* new_slot(FileState* self, Symbol* name, Type* type, Any value) {
    auto* slot = make_in<Binding>(the_default_area(), name, type, value);
    slot->binder = self->escape_vector_class;
    slot->offset = self->size;
    self->size += words_of(type) * word_bits;
    return slot;
}

static void init(FileState* self, Symbol* name) {
    self->name = name;
    self->escape_vector_class = allocate<Type>(the_default_area());
    self->escape_vector_class->immediate_size = word_bits;
    self->escape_vector_class->bindings = new_slot(self, nullptr, type_of<Symbol*>(), name);
}

static Binding* add_global(FileState* self, Symbol* name, Type* type, Any value) {
    Binding* last = nullptr;
    for (Binding* slot : chain(self->escape_vector_class->bindings)) {
        if (slot->initial_value == value && words_of(slot->type) == words_of(type)) return slot;
        last = slot;
    }
    const bool is_narrow = is_numeric(type) && type->immediate_size < word_bits;
    return last->next = new_slot(self, name, is_narrow ? type_of<int>() : type, value);
}

static Binding* add_closure_code(FileState* self, Word code) {
    return self->add_global(nullptr, type_of<Word>(), code);
}

static Object* make_static_closure_env(FileState* self) {
    self->escape_vector_class->inst_size = self->size;
    return in_area(the_default_area(), [&] { return make_static_procedure_env(self->escape_vector_class); });
}

void declare_file_state() {
    Class<"FileState", FileState>()
        .field("name", &FileState::name)
        .field("escape-vector-class", &FileState::escape_vector_class)
        .field("size", &FileState::size)
        .init<init>()
        .method<&FileState::add_global, add_global>("add-global")
        .method<&FileState::make_static_closure_env, make_static_closure_env>("make-static-closure-env")
        .method<&FileState::add_closure_code, add_closure_code>("add-closure-code");
}

}  // namespace vorn
