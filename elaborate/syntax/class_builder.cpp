#include "elaborate/syntax/class_builder.h"

#include "elaborate/syntax/methods.h"
#include "elaborate/syntax/support.h"
#include "kernel/contexts.h"
#include "runtime/class_layout.h"

namespace vorn {

template <class T>
static bool same_elements(Array<T>* a, Array<T>* b, int start) {
    if (length_of(a) != length_of(b)) return false;
    for (int i = start; i < length_of(a); ++i)
        if (a->at(i) != b->at(i)) return false;
    return true;
}

static int type_vector_eq(Types* a, Types* b, int start) { return same_elements(a, b, start); }
static int symbol_vector_eq(Array<Symbol*>* a, Array<Symbol*>* b) { return same_elements(a, b, 0); }

int method_type_eq(ProcType* a, ProcType* b) {
    return type_vector_eq(a->arg_types, b->arg_types, 1) && type_vector_eq(a->ret_types, b->ret_types, 0) &&
           type_vector_eq(a->keyword_types, b->keyword_types, 0) &&
           symbol_vector_eq(a->keyword_names, b->keyword_names) && a->rest_args == b->rest_args;
}

static void init(ClassBuilder* self, Type* type, Types* bases) {
    self->class_ = type;
    type->base_classes = bases;
    self->next_ivar_offset = bases->at(0)->inst_size;
    self->next_method_index = get_next_method_index(bases->at(0));
}

static Binding* append_member(ClassBuilder* self, Symbol* name, Type* type, Any value) {
    auto* member = make_in<Binding>(the_default_area(), name, type, value);
    member->binder = self->class_;
    (self->last_binding ? self->last_binding->next : self->class_->bindings) = member;
    return self->last_binding = member;
}

static Binding* add_field(ClassBuilder* self, Symbol* name, Type* type, Any initial_value) {
    Symbol* class_name = self->class_->name;
    if (self->seen_method) parse_error(nullptr, "instance variable after method in class ", class_name);
    if (Binding* namesake = get_binding(self->class_, name)) {
        if (namesake->binder == self->class_)
            parse_error(nullptr, "duplicate member ", name, " in class ", class_name);
        if (namesake->method)
            parse_error(nullptr, "member ", name, " already used as method in class ", class_name);
    }

    Binding* field = append_member(self, name, type, initial_value);
    self->next_ivar_offset = set_aligned_offset(field, self->next_ivar_offset);
    return field;
}

// The further bases lie behind the fields, so they are placed when the last field is known.
static void end_fields(ClassBuilder* self) {
    if (!self->seen_method) compute_base_class_offsets(self->class_, align_to_word(self->next_ivar_offset));
}

static int illegal_override(ClassBuilder*, int access, int overridden_access) {
    if ((access | BA_SYNCHRONIZED) == (overridden_access | BA_SYNCHRONIZED)) return false;
    if (overridden_access & BA_PUBLIC) return false;
    if (overridden_access & BA_PROTECTED) return !(access & BA_PUBLIC);
    return (access & (BA_PACKAGE | BA_PRIVATE)) != 0;
}

// Null if nothing is wrong.
static const char* complaint_about_override(ClassBuilder* self, Binding* method, Binding* overridden) {
    if (!overridden->method) return "method overrides instance variable ";
    if (!method_type_eq(cast<ProcType>(method->type), cast<ProcType>(overridden->type)))
        return "override type mismatch ";
    if (self->illegal_override(method->access, overridden->access)) return "override protection mismatch ";
    return nullptr;
}

static void add_method(ClassBuilder* self, Symbol* name, int access, Type* type, MethodInfo* info,
                       Text* source, int line) {
    end_fields(self);
    self->seen_method = true;
    if (get_binding_1(self->class_, name)) parse_error_source_line(source, line, "duplicate member ", name);

    Binding* method = append_member(self, name, type, info);
    method->access = access;
    method->constant = method->method = true;

    Binding* overridden = get_binding_from_supers(self->class_, name);
    if (name == "init"_sym) {
        method->offset = MethodTable::init_slot;
    } else if (!overridden || overridden->access & BA_PRIVATE) {
        method->offset = self->next_method_index;
        self->next_method_index += MethodTable::words_per_slot;
    } else if (const char* complaint = complaint_about_override(self, method, overridden)) {
        parse_error_source_line(source, line, complaint, name);
    } else {
        method->binder = overridden->binder;
        method->offset = overridden->offset;
    }
}

void declare_class_builder() {
    Class<"class-builder", ClassBuilder, TypeBuilder>()
        .field("class", &ClassBuilder::class_)
        .field("next-ivar-offset", &ClassBuilder::next_ivar_offset)
        .field("next-method-index", &ClassBuilder::next_method_index)
        .field("last-binding", &ClassBuilder::last_binding)
        .field("seen-method?", &ClassBuilder::seen_method)
        .init<init>()
        .override<add_field>("add-binding")
        .method<&ClassBuilder::close, end_fields>("close")
        .method<&ClassBuilder::illegal_override, illegal_override>("illegal-override?")
        .method<&ClassBuilder::add_method, add_method>("add-method");

    define<type_vector_eq>("type-vector-eq?");
    define<symbol_vector_eq>("symbol-vector-eq?");
    define<method_type_eq>("method-type-eq?");
}

}  // namespace vorn
