#include "kernel/access.h"

#include <span>

#include "kernel/invoke.h"
#include "runtime/hooks.h"
#include "runtime/runtime.h"
#include "runtime/slot_value.h"

namespace vorn {

Token* para_sep_token;

int is_subclass_of(Type* type, Type* base) { return type == base || (type && subclass_of(type, base) >= 0); }

int new_access_valid(Type* type, Package* package) {
    if (!type || type->mixin) return false;
    return !type->package || type->package == package || (type->access & BA_PUBLIC);
}

int binding_access_valid(Binding* member, Type* type, Package* package, Type* accessor) {
    if (!member) return false;
    if (!type->package) return true;
    if (member->access & BA_PRIVATE) return accessor == member->binder;
    if (member->access & BA_PUBLIC || type->package == package) return true;
    return member->access & BA_PROTECTED && is_subclass_of(accessor, member->binder);
}

[[noreturn]] static void refuse_access(Symbol* name, Object* instance) {
    fail("Can't access slot ", name, " in ", instance);
}

static Binding* accessible_member(Object* instance, Symbol* name, Package* package, Type* accessor) {
    Binding* member = instance ? get_binding(class_of(instance), name) : nullptr;
    if (!member) fail("No slot ", name, " in ", instance);
    if (!binding_access_valid(member, class_of(instance), package, accessor)) refuse_access(name, instance);
    return member;
}

// Methods and constants live in their bindings, and take no room in an instance.
static bool is_field(Binding* member) { return !member->constant && !member->method; }

// The part of the instance from which the field's offset counts: the copy that the instance leads to.
static Word part_with(Binding* field, Object* instance) {
    return to_word(find_part(instance, field->binder));
}

namespace {

struct ReachedThrough {
    const Binding* field;
    FieldThrough through;
};

ReachedThrough fields_reached_through[8];  // static data, which the collector sees
std::size_t fields_reached_through_count = 0;

}  // namespace

void reach_field_through(Type* type, const char* name, FieldThrough through) {
    Binding* field = get_binding_1(type, intern(name));
    if (!field || !is_field(field) || fields_reached_through_count == std::size(fields_reached_through))
        fail("Can't read ", name, " through procedures");
    field->reached_through = true;
    fields_reached_through[fields_reached_through_count++] = {field, through};
}

const FieldThrough& field_through(const Binding* field) {
    for (const ReachedThrough& reached : std::span(fields_reached_through, fields_reached_through_count))
        if (reached.field == field) return reached.through;
    fail("No procedures reach ", field->name);
}

Any read_field(const Binding* field, Word part) {
    if (field->reached_through) {
        const FieldThrough& through = field_through(field);
        if (through.read) return through.read(part);
    }
    return get_slot_value(field->type, field->offset, part);
}

Any write_field(const Binding* field, Word part, Any value) {
    if (field->reached_through) return field_through(field).write(part, value);
    return set_slot_value(field->type, field->offset, part, value);
}

Any compiler_get_slot_value(Object* instance, Symbol* name, Package* package, Type* accessor) {
    Binding* member = accessible_member(instance, name, package, accessor);
    if (!is_field(member)) return member->value();
    return read_field(member, part_with(member, instance));
}

Any compiler_set_slot_value(Object* instance, Symbol* name, Any value, Package* package, Type* accessor) {
    Binding* member = accessible_member(instance, name, package, accessor);
    if (!is_field(member)) refuse_access(name, instance);
    return write_field(member, part_with(member, instance), value);
}

Word user_cast(Type* source, Word value, Type* target) {
    const Any given = cast_to_any(value, source);
    Binding* converter = target ? get_binding_1(target, "cast-to"_sym) : nullptr;
    if (!converter || !converter->method) cast_error(given, target);
    return cast_from_any(runtime_invoke_binding(converter, target, Any(), given), target);
}

void declare_access() {
    para_sep_token = allocate<Token>();
    para_sep_token->name = "para-sep"_sym;
    define_constant("para-sep-token", para_sep_token);

    define<is_keyword_marker>("keyword-marker?", BA_PUBLIC);
    define<is_subclass_of>("subclass-of?", BA_PUBLIC);
    define<new_access_valid>("new-access-valid?");
    define<binding_access_valid>("binding-access-valid?");
    define<get_binding>("get-binding");
    define<get_binding_from_supers>("get-binding-from-supers");
    define<get_binding_1>("get-binding-1");
    define<compiler_get_slot_value>("compiler-get-slot-value");
    define<compiler_set_slot_value>("compiler-set-slot-value");
    define<user_cast>("user-cast");
    hooks.user_cast = user_cast;
}

}  // namespace vorn
