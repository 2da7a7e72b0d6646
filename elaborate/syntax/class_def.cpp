#include "elaborate/syntax/class_def.h"

#include "elaborate/nodes/access_nodes.h"
#include "elaborate/nodes/closure_node.h"
#include "elaborate/nodes/control_nodes.h"
#include "elaborate/nodes/reference_nodes.h"
#include "elaborate/syntax/definitions.h"
#include "elaborate/syntax/lambda.h"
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

// A default that is not a constant is computed anew for each instance. The class's such defaults are compiled
// with its methods into one procedure, machine code unless the file is interpreted, which takes the part of a
// new instance that the class lays out and stores them there in the order of their declaration. Each of those
// fields holds the class's one FieldDefault.
struct FieldDefault : Object {
    Closure* store;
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

// The part's name in that procedure. No program can write it, so the defaults' own names mean what they
// mean beside the class's definition. It is the part's address, a word: as a reference the interpreter would
// take it for the whole instance, and find the first copy of a base that the instance holds twice.
static Symbol* part_name() { return ":part"_sym; }

namespace {

// The procedure while the class's defaults are compiled into its scope, made for the first default.
class DefaultStores {
public:
    DefaultStores(Type* type, Env* env, FeState* state) : type(type), env(env), state(state) {}

    Env* scope() {
        if (!procedure) begin();
        return procedure->body->lenv;
    }

    // From then on the binding holds, in place of the expression, the constant or the class's FieldDefault.
    void add(Binding* field, Node* value) {
        if (auto* constant = try_cast<LiteralNode>(value)) {
            field->initial_value = any_cast(constant->value, field->type);
            return;
        }
        Node* part = placed(get_reference(part_name(), scope(), state), value);
        statements->put(placed(make<SetSlotNode>(part, field->offset, value, field->type), value));
        field->initial_value = shared;
    }

    void finish() {
        if (!statements) return;
        if (!statements->len) return statements->Recycle();
        BlockNode* body = procedure->body;
        body->body = statements->take<Node*>();
        placed(body, body->body->at(0));
        placed(procedure, body);
        shared->store = make_closure(0, nullptr, the_default_area());
        fill_closure(shared->store, procedure, state);
    }

private:
    void begin() {
        auto* builder = make<ClosedEnvBuilder>(make<ClosedEnv>(definition_scope(env)));
        builder->add_binding(part_name(), type_of<Word>(), {});
        builder->close();
        Buffer* part = get_buffer();
        part->put(type_of<Word>());
        ProcType* signature = intern_proc_type(get_buffer(), part, get_buffer(), get_buffer(), false);
        procedure =
            compile_lambda_1(type->name, field_defaults_name(), signature, builder->env, empty_form, state);
        statements = get_buffer();
        shared = allocate<FieldDefault>(the_default_area());
    }

    Type* type;
    Env* env;
    FeState* state;
    ClosureNode* procedure = nullptr;
    Buffer* statements = nullptr;
    FieldDefault* shared = nullptr;
};

}  // namespace

static void compile_initial_value(Binding* field, DefaultStores& stores, Env* env, FeState* state) {
    stores.add(field, on_behalf_of(field->binder, env, state,
                                   [&] { return compile(field->initial_value, stores.scope(), state); }));
}

// One part of an instance whose class computes defaults for it: that class's store, and where the part lies.
// A class keeps a chain of them, in the order in which its parts' defaults are computed.
struct PartDefaults : Object {
    Closure* store;
    int byte_offset;
    PartDefaults* next;
};

static FieldDefault* own_computed_default(Type* type) {
    for (Binding* field : chain(type->bindings))
        if (FieldDefault* computed = computed_default(field)) return computed;
    return nullptr;
}

// Each part's bases first, in the order of their declaration, then its own fields.
static PartDefaults** chain_part_defaults(Type* type, int bit_offset, PartDefaults** tail) {
    for (int i = 0; i < length_of(type->base_classes); ++i)
        tail = chain_part_defaults(type->base_classes->at(i), bit_offset + direct_base_offset(type, i), tail);
    if (FieldDefault* computed = own_computed_default(type)) {
        *tail = allocate<PartDefaults>(the_default_area());
        (*tail)->store = computed->store;
        (*tail)->byte_offset = bit_offset / 8;
        tail = &(*tail)->next;
    }
    return tail;
}

// A constant default lies in the master, which every instance copies. The computed ones are found once, here,
// for `new` meets them at every instance.
static void store_initial_values(Type* type) {
    for (BaseClassEntry* part : chain(type->all_base_classes))
        for (Binding* field : chain(part->base_class->bindings))
            if (has_initial_value(field) && !computed_default(field))
                set_slot_value(field->type, part->offset + field->offset, type->master, field->initial_value);
    PartDefaults* parts = nullptr;
    chain_part_defaults(type, 0, &parts);
    type->part_defaults = parts;
    type->field_defaults = parts;
}

static void compute_part_defaults(Type* type, Object* instance) {
    for (PartDefaults* part : chain(static_cast<PartDefaults*>(type->part_defaults)))
        call_closure<void, Word>(part->store, to_word(instance) + part->byte_offset);
}

// Most instances are made in the current area, where the defaults need no switch of areas and its unwinding.
static void compute_field_defaults(Area* area, Type* type, Object* instance) {
    if (!area || area == this_thread.current_area) return compute_part_defaults(type, instance);
    in_area(area, [&] { compute_part_defaults(type, instance); });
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
    DefaultStores stores(type, self->e, state);
    for (Binding* member : chain(type->bindings)) {
        if (member->method) compile_method(type, member, self->e, state);
        if (has_initial_value(member)) compile_initial_value(member, stores, self->e, state);
    }
    stores.finish();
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
    Class<"field-default", FieldDefault>().field("store", &FieldDefault::store);
    Class<"part-defaults", PartDefaults>()
        .field("store", &PartDefaults::store)
        .field("byte-offset", &PartDefaults::byte_offset)
        .field("next", &PartDefaults::next);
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
