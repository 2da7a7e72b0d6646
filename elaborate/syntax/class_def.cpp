#include "elaborate/syntax/class_def.h"

#include "elaborate/nodes/reference_nodes.h"
#include "elaborate/syntax/definitions.h"
#include "elaborate/syntax/methods.h"
#include "elaborate/syntax/support.h"
#include "kernel/any_ops.h"
#include "kernel/contexts.h"
#include "kernel/intern_types.h"
#include "kernel/string_buffer.h"
#include "runtime/class_layout.h"
#include "runtime/hooks.h"
#include "runtime/slot_value.h"

namespace vorn {

static void intern_named_class(Type* type, FeState* state) {
    with_string_buffer([&](StringBuffer* signature) {
        state->write_unique_class_name(type, signature->output);
        type->canonical_string = make_text(signature->view(), the_default_area());
        add_type(type, signature->hash());
    });
}

static Type* make_class(Symbol* name, FeState* state) {
    auto* type = allocate<Type>(the_default_area());
    type->name = name;
    type->immediate_size = word_bits;
    type->incomplete = type->dynload = true;
    intern_named_class(type, state);
    return type;
}

static void init(ClassDef* self, Binding* global, Type* type, Env* e) {
    self->b = global;
    self->class_ = type;
    self->cl = type;
    self->e = e;
}

ClassDef* declare_class(Symbol* name, Env* env, FeState* state) {
    Binding* replaced = save_global(name, env);
    Binding* global = env->add_incomplete_binding(name, type_of<Type*>());
    auto* definition = make_in<ClassDef>(the_default_area(), global, make_class(name, state), nullptr);
    definition->replaced = replaced;
    global->initial_value = definition;
    return definition;
}

// A default that is not a constant is computed anew for each instance, by code compiled with the class.
struct FieldDefault : Object {
    Node* code;
};

static bool has_initial_value(Binding* member) { return !member->method && !member->initial_value.is_void(); }

bool has_initial_values(Type* type) {
    for (Binding* member : chain(type->bindings))
        if (has_initial_value(member)) return true;
    return false;
}

static FieldDefault* computed_default(Binding* field) {
    return has_initial_value(field) ? field->initial_value.try_as<FieldDefault*>() : nullptr;
}

// From then on the binding holds, in place of the expression, the constant or the code that computes it.
static void compile_initial_value(Binding* field, Env* env, FeState* state) {
    Node* code = on_behalf_of(field->binder, env, state,
                              [&] { return compile(field->initial_value, definition_scope(env), state); });
    if (auto* constant = try_cast<LiteralNode>(code)) {
        field->initial_value = any_cast(constant->value, field->type);
        return;
    }
    auto* computed = allocate<FieldDefault>(the_default_area());
    computed->code = code;
    field->initial_value = computed;
}

// A constant default lies in the master, which every instance copies.
static void store_initial_values(Type* type) {
    for (BaseClassEntry* part : chain(type->all_base_classes))
        for (Binding* field : chain(part->base_class->bindings)) {
            if (computed_default(field))
                type->field_defaults = true;
            else if (has_initial_value(field))
                set_slot_value(field->type, part->offset + field->offset, type->master, field->initial_value);
        }
}

// Each part's bases first, in the order of their declaration, then its own fields.
static void compute_part_defaults(Type* type, Object* whole, int bit_offset) {
    if (!type->field_defaults) return;
    for (int i = 0; i < length_of(type->base_classes); ++i)
        compute_part_defaults(type->base_classes->at(i), whole, bit_offset + direct_base_offset(type, i));
    for (Binding* field : chain(type->bindings))
        if (FieldDefault* computed = computed_default(field))
            set_slot_value(field->type, bit_offset + field->offset, to_word(whole),
                           any_cast(top_level_run(computed->code), field->type));
}

static void compute_field_defaults(Area* area, Type* type, Object* instance) {
    in_area(area ? area : this_thread.current_area, [&] { compute_part_defaults(type, instance, 0); });
}

static ClassDef* definition_of(Type* base, Env* env) {
    Binding* global = env->get_binding(base->name);
    auto* definition = global ? try_cast<ClassDef>(pending_definition(global)) : nullptr;
    if (!definition || definition->class_ != base) parse_error(nullptr, "Base class not defined ", base);
    return definition;
}

static void finish_base_classes(Types* bases, Env* env, FeState* state) {
    for (Type* base : *bases) {
        if (base->incomplete) definition_of(base, env)->finish(state);
        if (base->sterile) parse_error(state, "Deriving classes from ", base->name, " is not allowed");
    }
}

static void compile_members(ClassDef* self, FeState* state) {
    Type* type = self->class_;
    finish_base_classes(type->base_classes, self->e, state);
    for (Binding* member : chain(type->bindings)) {
        if (member->method) compile_method(type, member, self->e, state);
        if (has_initial_value(member)) compile_initial_value(member, self->e, state);
    }
    self->members_compiled = true;
}

static void complete_or_wait(ClassDef* self) {
    Type* type = self->class_;
    if (!self->members_compiled || !type->incomplete) return;
    for (Type* base : *type->base_classes) {
        if (!base->incomplete) continue;
        ClassDef* awaited = definition_of(base, self->e);
        awaited->waiting = cons(self, awaited->waiting);
        return;
    }

    type->incomplete = false;
    self->b->initial_value = type;
    self->b->incomplete = false;
    compute_master_and_method_tables(type);
    store_initial_values(type);
    for (Any subclass : each(self->waiting)) complete_or_wait(subclass.as<ClassDef*>());
}

static void finish(ClassDef* self, FeState* state) {
    if (!self->e) parse_error(state, self->class_->name, " is not defined");
    restoring_on_error(self->b, self->replaced, self->e, [&] {
        if (!std::exchange(self->already_finishing, true)) compile_members(self, state);
        complete_or_wait(self);
    });
}

void declare_class_def() {
    Class<"field-default", FieldDefault>().field("code", &FieldDefault::code);
    Class<"class-def", ClassDef, TopLevelDef>()
        .field("e", &ClassDef::e)
        .field("already-finishing?", &ClassDef::already_finishing)
        .field("members-compiled?", &ClassDef::members_compiled)
        .field("waiting", &ClassDef::waiting)
        .field("replaced", &ClassDef::replaced)
        .init<init>()
        .override<finish>("finish");

    define<intern_named_class>("intern-named-class");
    define<make_class>("make-class");
    define<finish_base_classes>("finish-base-classes");
    hooks.compute_field_defaults = compute_field_defaults;
}

}  // namespace vorn
