// {define-class [attribute] Name {Base ...} field ... method ...}, and its sterile and mixin variants.
#include "elaborate/syntax/binding_syntax.h"
#include "elaborate/syntax/class_builder.h"
#include "elaborate/syntax/class_def.h"
#include "elaborate/syntax/definitions.h"
#include "elaborate/syntax/front_end_states.h"
#include "elaborate/syntax/methods.h"
#include "elaborate/syntax/support.h"
#include "kernel/contexts.h"

namespace vorn {

PROCEDURE(process_define_class, Node*(Form*, Env*, FeState*, Key<int, "sterile?">, Key<Any, "mixin?">));

// A file that failed to load can leave placeholders that the present state knows nothing of.
static void strike_from_undefined_classes(Type* type, FeState* state) {
    for (Any undefined : each(state->undefined_classes))
        if (undefined == type) return state->remove_undefined_class(type);
}

// The placeholder that earlier uses of the name have made, or else a new class.
static ClassDef* class_to_define(Symbol* name, Form* form, Env* env, FeState* state) {
    Binding* global = env->get_compile_time_value(name, state);
    if (!global || global->binder != env) return declare_class(name, env, state);

    auto* placeholder = try_cast<ClassDef>(pending_definition(global));
    if (!placeholder || placeholder->e) parse_error(form, name, " is already defined");
    strike_from_undefined_classes(placeholder->class_, state);
    return placeholder;
}

static Type* elaborate_base(Any datum, Form* form, Env* env, FeState* state) {
    auto* name = datum.try_as<Symbol*>();
    if (name && !env->get_binding(name)) parse_error(form, "Base class not defined ", name);

    Type* base = elaborate_type(datum, env, state);
    // Neither a placeholder nor the class being defined has bases yet.
    if (base->incomplete && !base->base_classes) parse_error(form, "Base class not defined ", base->name);

    const bool is_visible = !base->package || base->package == state->package || base->access & BA_PUBLIC;
    if (!is_visible || !is_class(base) || base->inst_size == Type::no_instances)
        parse_error(form, "Can't derive from class ", base);
    return base;
}

static Types* read_bases(Form* form, Env* env, FeState* state) {
    auto* names = pop(form).try_as<Form*>();
    if (!names) parse_error(form, "bad define-class");

    Buffer* bases = get_buffer();
    while (!is_exhausted(names)) bases->put(elaborate_base(pop(names), form, env, state));
    if (bases->len == 0) bases->put(type_of<Object*>());
    return bases->take<Type*>(the_default_area());
}

// A method's attributes are those inside its `define`.
static void read_members(ClassBuilder* builder, Form* form, Env* env, FeState* state) {
    while (true) {
        const int access = parse_attributes_from_form(form);
        const Any member = pop(form);
        if (member.is_void()) return builder->close();

        if (Binding* field = parse_binding(builder, member, env, state))
            field->access = access;
        else if (!parse_method(builder, member, env, state))
            parse_error(form, "bad expression in define-class");
    }
}

Node* process_define_class_body(Form* form, Env* env, FeState* state, Key<int, "sterile?"> sterile,
                                Key<Any, "mixin?"> mixin) {
    const int access = parse_attributes_from_form(form);
    auto* name = pop(form).try_as<Symbol*>();
    if (!name) parse_error(form, "bad define-class");

    ClassDef* definition = class_to_define(name, form, env, state);
    definition->e = env;
    Type* type = definition->class_;
    type->access = definition->b->access = access;
    if (state->package != vorn_env) type->package = state->package;
    type->sterile = sterile.value();
    type->mixin = mixin.value().is_true();

    restoring_on_error(definition->b, definition->replaced, env, [&] {
        // A member's type can mention the class, which must not have it finished before it is all there.
        with_value(definition->already_finishing, true, [&] {
            read_members(make<ClassBuilder>(type, read_bases(form, env, state)), form, env, state);
        });
    });
    schedule_definition(definition, form->source, state);
    return void_node;
}

static Node* compile_define_class(Form* form, Env* env, FeState* state) {
    return process_define_class(form, env, state);
}

static Node* compile_define_sterile_class(Form* form, Env* env, FeState* state) {
    return process_define_class(form, env, state, "sterile?"_key = true);
}

static Node* compile_define_mixin_class(Form* form, Env* env, FeState* state) {
    return process_define_class(form, env, state, "mixin?"_key = true);
}

void declare_define_class() {
    define(process_define_class, "process-define-class");
    define_special_form<compile_define_class>("define-class", "compile-define-class");
    define_special_form<compile_define_sterile_class>("define-sterile-class", "compile-define-sterile-class");
    define_special_form<compile_define_mixin_class>("define-mixin-class", "compile-define-mixin-class");
}

}  // namespace vorn
