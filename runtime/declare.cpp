#include "runtime/declare.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "runtime/class_layout.h"
#include "runtime/runtime.h"
#include "runtime/signature.h"

namespace vorn {

static Binding* global_bindings = nullptr;

// Not through `init`: bindings are needed to declare it.
static Binding* make_binding(Symbol* name, Type* type, int access) {
    auto* binding = allocate<Binding>(permanent_area);
    binding->name = name;
    binding->type = type;
    binding->access = access;
    return binding;
}

static Binding* push_global(Binding* binding, Any stored) {
    binding->initial_value = stored;
    binding->constant = true;
    binding->next = global_bindings;
    return global_bindings = binding;
}

Binding* define_global(const char* name, Type* type, Any stored, int access) {
    return push_global(make_binding(intern(name), type, access), stored);
}

Closure* define_procedure(const char* name, TypeSpec& type, Word code, int access) {
    Closure* closure = static_closure(code);
    Binding* binding = define_global(name, type.resolve(), {type.type, to_word(closure)}, access);
    add_proc_debug_record(nullptr, binding->name, code);
    return closure;
}

Binding* take_global_bindings() { return std::exchange(global_bindings, nullptr); }

Registrar::Registrar(TypeSpec& self, TypeSpec& primary_base, int struct_bytes, int access)
    : type(self.resolve()), members_end(&type->bindings), struct_bytes(struct_bytes) {
    if (!type->incomplete) refuse("", "is declared twice");
    type->access = access;
    if (&primary_base != &self) {
        add_base(primary_base, 0);
        next_bit = primary_base.type->inst_size;
    }
    push_global(make_binding(type->name, type_of<Type*>(), access), type);
}

Registrar::Registrar(TypeSpec& self, Reopen)
    : type(self.resolve()), members_end(&type->bindings), is_laid_out(true) {
    if (type->incomplete) refuse("", "is reopened before it is declared");
    while (*members_end) members_end = &(*members_end)->next;
    next_slot = get_next_method_index(type);
}

static void refill_subclasses(Type* base) {
    for (Type* first : *system_type_table())
        for (Type* type : chain(first))
            if (subclass_of(type, base) >= 0) compute_master_and_method_tables(type);
}

Registrar::~Registrar() {
    if (!type->incomplete) {
        refill_subclasses(type);
        return;
    }
    finish_layout();
    compute_master_and_method_tables(type);
    type->incomplete = false;
}

void Registrar::refuse(const char* member, const char* reason) const {
    const std::string_view name = type->name->view();
    std::fprintf(stderr, "vorn: %.*s%s%s %s\n", static_cast<int>(name.size()), name.data(),
                 *member ? "." : "", member, reason);
    std::abort();
}

void Registrar::add_base(TypeSpec& base, int byte_offset) {
    const int index = length_of(type->base_classes);
    if (is_laid_out) refuse("", "names a base after a method");
    if (base.resolve()->incomplete) refuse("", "is declared before one of its bases");
    if (index > max_further_bases) refuse("", "has too many bases");
    type->base_classes = resized(type->base_classes, index + 1, permanent_area);
    type->base_classes->at(index) = base.type;
    if (index > 0) base_offsets[index - 1] = byte_offset;
}

Binding* Registrar::add_member(const char* name, Type* member_type, int access) {
    Binding* member = make_binding(intern(name), member_type, access);
    if (get_binding_1(type, member->name)) refuse(name, "is declared twice");
    member->binder = type;
    *members_end = member;
    members_end = &member->next;
    return member;
}

void Registrar::place_field(const char* name, Type* field_type, int struct_bit, int access) {
    if (is_laid_out) refuse(name, "comes after a method");
    Binding* field = add_member(name, field_type, access);
    next_bit = set_aligned_offset(field, next_bit);
    if (field->offset != struct_bit)
        refuse(
            name,
            "lies elsewhere in the struct (a field is left out or out of order, or a base lacks `int : 0`)");
}

void Registrar::add_field(const char* name, TypeSpec& field_type, int byte_offset, int access) {
    place_field(name, field_type.resolve(), byte_offset * 8, access);
}

void Registrar::add_bit(const char* name, void (*set)(void*), int access) {
    Array<Word>* probe = new_array<Word>(align_to_word(struct_bytes * 8) / word_bits, permanent_area);
    set(probe->data());
    int word = 0;
    while (!probe->at(word)) ++word;
    place_field(name, type_of<bool>(), word * word_bits + std::countr_zero(probe->at(word)), access);
}

void Registrar::finish_layout() {
    if (std::exchange(is_laid_out, true)) return;
    int end = align_to_word(next_bit);
    compute_base_class_offsets(type, end);
    for (int i = 1; i < length_of(type->base_classes); ++i) {
        if (base_offsets[i - 1] * 8 != end + word_bits)
            refuse("", "has a further base elsewhere in the struct");
        end += word_bits + type->base_classes->at(i)->inst_size;
    }
    if (type->inst_size != align_to_word(struct_bytes * 8)) refuse("", "has another size than its struct");
    next_slot = get_next_method_index(type);
}

[[noreturn]] static void no_method_trap(Object* self) {
    error("No method to invoke on instance of ", self ? class_of(self) : nullptr);
}

static Any no_method_trap_with_result(Object* self) { no_method_trap(self); }
static int answer_zero() { return 0; }
static Any answer_void() { return {}; }

void Registrar::give_body(Binding* method, Word code) {
    Types* results = static_cast<ProcType*>(method->type)->ret_types;
    const bool hidden = needs_hidden_result(results);
    Closure* body = nullptr;
    if (code == to_word(Body::nothing)) {
        if (type_vector_words(results) > 2) refuse("", "has a method with too many results for do_nothing");
        // A closure of its own, or tracing one such method would trace them all.
        body = static_closure(hidden ? FunctionBody<answer_void>::code() : FunctionBody<answer_zero>::code());
    } else if (code == to_word(Body::abstract)) {
        body =
            hidden ? static_cast<Closure*>(closure<no_method_trap_with_result>()) : closure<no_method_trap>();
        if (abstract_body) body = abstract_body;
    } else {
        body = static_closure(code);
        add_proc_debug_record(type->name, method->name, code);
    }
    method->initial_value = {method->type, to_word(body)};
    method->constant = true;
    method->method = true;
}

void Registrar::add_method(const char* name, MethodSlot& slot, TypeSpec& method_type, Word code, int access) {
    finish_layout();
    Binding* method = add_member(name, method_type.resolve(), access);
    if (method->name == "init"_sym) {
        method->offset = MethodTable::init_slot;
    } else {
        method->offset = next_slot;
        next_slot += MethodTable::words_per_slot;
    }
    slot = {method->offset, type};
    give_body(method, code);
}

// Two bases can each have a method of that name, so the one meant is the first that the body fits.
static Binding* find_overridden(Type* type, Symbol* name, const auto& fits) {
    for (BaseClassEntry* entry : chain(type->all_base_classes)) {
        Binding* member = get_binding_1(entry->base_class, name);
        if (member && member->method && fits(static_cast<ProcType*>(member->type))) return member;
    }
    return nullptr;
}

void Registrar::add_override(const char* name, TypeSpec* body, Word code, int access) {
    finish_layout();
    ProcType* own_type = nullptr;
    Binding* overridden = find_overridden(type, intern(name), [&](ProcType* inherited) {
        own_type = body ? method_type(*body, type, inherited) : with_receiver(inherited, type);
        return is_call_compatible(own_type, inherited);
    });
    if (!overridden) refuse(name, "overrides no method that has those parameters and results");

    // A class that is reopened can give a body to a method that it left abstract.
    if (overridden->binder == type && !type->incomplete) return give_body(overridden, code);

    Binding* method = add_member(name, own_type, access);
    method->binder = overridden->binder;
    method->offset = overridden->offset;
    give_body(method, code);
}

}  // namespace vorn
