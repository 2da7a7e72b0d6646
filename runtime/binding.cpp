#include "runtime/binding.h"

#include "runtime/runtime.h"

namespace vorn {

static bool holds_pair(const Binding* binding) { return !binding->type || is_any(binding->type); }

Any Binding::value() const {
    return holds_pair(this) ? initial_value : cast_to_any(initial_value.value, type);
}

void Binding::set_value(Any value) {
    initial_value = holds_pair(this) ? value : Any(type, cast_from_any(value, type));
}

Binding* set_initial_value_type(Binding* binding) {
    if (!binding->initial_value.type && !is_any(binding->type)) binding->initial_value.type = binding->type;
    return binding;
}

Binding* get_binding_1(Type* type, Symbol* name) {
    for (Binding* member : chain(type->bindings))
        if (member->name == name) return member;
    return nullptr;
}

Binding* get_binding_from_supers(Type* type, Symbol* name) {
    if (!type->base_classes) return nullptr;
    for (Type* base : *type->base_classes)
        if (Binding* member = get_binding(base, name)) return member;
    return nullptr;
}

Binding* get_binding(Type* type, Symbol* name) {
    Binding* own = get_binding_1(type, name);
    return own || name == "init"_sym ? own : get_binding_from_supers(type, name);
}

static void init(Binding* self, Symbol* name, Type* type, Any initial_value) {
    self->name = name;
    self->type = type;
    self->initial_value = initial_value;
}

void declare_binding() {
    Class<"binding", Binding>()
        .field("name", &Binding::name)
        .field("next", &Binding::next)
        .field("type", &Binding::type)
        .field("initial-value", &Binding::initial_value)
        .field("offset", &Binding::offset)
        .field("binder", &Binding::binder)
        .field("access", &Binding::access)
        .bit("constant?", BIT(constant))
        .bit("method?", BIT(method))
        .bit("incomplete?", BIT(incomplete))
        .init<init>();
    define<set_initial_value_type>("set-initial-value-type");
    define_constant("BA_PUBLIC", BA_PUBLIC);
    define_constant("BA_PRIVATE", BA_PRIVATE);
    define_constant("BA_PROTECTED", BA_PROTECTED);
    define_constant("BA_PACKAGE", BA_PACKAGE);
    define_constant("BA_SYNCHRONIZED", BA_SYNCHRONIZED);
}

}  // namespace vorn
