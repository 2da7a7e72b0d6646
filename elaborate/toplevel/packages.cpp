#include "elaborate/toplevel/packages.h"

#include <cstring>

#include "elaborate/nodes/reference_nodes.h"
#include "elaborate/reader/form.h"
#include "elaborate/scopes/binding_table.h"
#include "elaborate/scopes/compile_errors.h"
#include "elaborate/scopes/env.h"
#include "elaborate/scopes/fe_state.h"
#include "elaborate/syntax/compile.h"
#include "elaborate/syntax/form_compiler.h"
#include "elaborate/toplevel/load.h"
#include "kernel/any_ops.h"
#include "kernel/contexts.h"
#include "kernel/hash_table.h"
#include "kernel/loaded_file.h"
#include "kernel/printer.h"
#include "kernel/symbols.h"

namespace vorn {

// The files that this thread is in the middle of, innermost first. The records lie on its stack.
struct OpenFile {
    File* file;
    OpenFile* next;
};

static thread_local OpenFile* open_files;

// A cycle can spell the file differently each time round, as in "./a.vorn"; this ends such a one.
static constexpr int deepest_file_nesting = 100;

template <class Body>
static auto refusing_cycles(File* file, Form* where, const Body& body) {
    int depth = 0;
    for (OpenFile* open : chain(open_files))
        if (open->file->equal(file) || ++depth == deepest_file_nesting)
            parse_error(where, "Circular dependency on ", file);
    OpenFile innermost{file, open_files};
    return with_value(open_files, &innermost, body);
}

static void name_package(OpenEnv* env, Symbol* name, Package* package) {
    const Binding* existing = lookup_binding(env->bindings, name);
    if (existing && existing->constant && existing->value() == package) return;
    env->builder->add_constant_binding(name, type_of<Package*>(), package);
}

Package* require_file(OpenEnv* env, Symbol* name, LoadedFile* loaded_file) {
    Package* package = make_in<Package>(the_default_area(), vorn_env);
    with_value(the_current_context()->package, package,
               [&] { in_directory_of(loaded_file->file, [&] { elaborate_file(loaded_file, package); }); });
    if (name) name_package(env, name, package);
    return package;
}

void include_file(File* file, OpenEnv* env, FeState* state) {
    state->add_dependency(file);
    Form* source = open_source(file);
    try_finally([&] { in_directory_of(file, [&] { elaborate_each_form(source, env, state); }); },
                [&] { source->Recycle(); });
}

// "lib/util.vorn" gives util.
static Symbol* file_leaf_part(Text* name) {
    std::string_view leaf = name->view();
    leaf.remove_prefix(leaf.rfind('/') + 1);
    leaf = leaf.substr(0, leaf.rfind('.'));
    return leaf.empty() ? nullptr : to_symbol(leaf);
}

static Symbol* read_package_name(Form* form, Text* filename) {
    const Any given = pop(form);
    Symbol* name = given.is_void() ? file_leaf_part(filename) : given.try_as<Symbol*>();
    if (!name) parse_error(form, "Bad package name");
    return name;
}

static Package* load_package(File* file, Symbol* name, Form* form, OpenEnv* env, FeState* state) {
    HashTable* loaded_files = the_current_context()->loaded_files;
    LoadedFile* previous = loaded_files->get(file).as<LoadedFile*>();
    if (previous && !previous->modified_since_load()) {
        output(file, " already loaded.");
        state->add_dependency(previous);
        if (name) name_package(env, name, previous->package);
        return previous->package;
    }

    LoadedFile* loaded = make_in<LoadedFile>(the_default_area(), file);
    state->add_dependency(loaded);
    loaded->package = refusing_cycles(file, form, [&] { return state->require(env, name, loaded); });
    in_area(the_default_area(), [&] { loaded_files->put(loaded->file, loaded); });
    return loaded->package;
}

static Package* import_code(Form* form, Env* env, FeState* state, int is_require) {
    OpenEnv* top_level = try_cast<OpenEnv>(env);
    if (!top_level) parse_error(form, "Require must be in top-level environment");

    const Any written = pop(form);
    if (written.is<Symbol*>()) parse_error(form, "Logical names not yet implemented");
    Text* filename = written.try_as<Text*>();
    if (!filename) parse_error(form, "Bad require");
    File* file = file_named_by(form, filename);

    if (!is_require && !pop(form).is_void()) parse_error(form, "Bad import");
    return load_package(file, is_require ? read_package_name(form, filename) : nullptr, form, top_level,
                        state);
}

static Node* compile_require(Form* form, Env* env, FeState* state) {
    import_code(form, env, state, true);
    return void_node;
}

// A form compiler has no value: what it means is in the fields that its class adds to those of a binding.
static bool means_the_same(const Binding* a, const Binding* b) {
    if (class_of(a) != class_of(b) || a->type != b->type || a->value() != b->value()) return false;
    const int added_bytes = align_to_word(class_of(a)->inst_size) / 8 - sizeof(Binding);
    return std::memcmp(a + 1, b + 1, added_bytes) == 0;
}

static void import_constant(Binding* constant, OpenEnv* env) {
    const Binding* existing = lookup_binding(env->bindings, constant->name);
    if (existing && means_the_same(existing, constant)) return;
    add_binding(env->bindings, copy_any(constant, the_default_area()).as<Binding*>());
}

static Node* compile_import(Form* form, Env* env, FeState* state) {
    for (Binding* bucket : *import_code(form, env, state, false)->bindings)
        for (Binding* binding : chain(bucket))
            if (binding->constant) import_constant(binding, cast<OpenEnv>(env));
    return void_node;
}

static Node* compile_include(Form* form, Env* env, FeState* state) {
    Text* filename = pop(form).try_as<Text*>();
    if (!filename || !pop(form).is_void()) parse_error(form, "Bad include");
    File* file = file_named_by(form, filename);
    refusing_cycles(file, form, [&] { state->include(file, cast<OpenEnv>(env)); });
    return void_node;
}

void check_package_access(Env* package, Symbol* name, Any where) {
    const Binding* member = package->get_binding(name);
    if (!member) parse_error(where, "No binding in package for ", name);
    if (member->access & (BA_PRIVATE | BA_PACKAGE))
        parse_error(where, "Non-public binding in package for ", name);
}

Node* package_ref(Node* package_node, Symbol* name, FeState* state) {
    Package* package = package_node->constant_package();
    if (!package) parse_error(state, "Bad package reference");
    check_package_access(package, name, state);
    return get_reference(name, package, state);
}

Node* package_set(Node* package_node, Symbol* name, Node* value, Form* form) {
    Package* package = package_node->constant_package();
    if (!package) parse_error(form, "Bad package assignment");
    check_package_access(package, name, form);
    return package->make_assign_node(name, value, 0);
}

void declare_packages() {
    define_special_form<compile_require>("require", "compile-require");
    define_special_form<compile_import>("import", "compile-import");
    define_special_form<compile_include>("include", "compile-include");
    define<import_code>("import-code");
    define<require_file>("*require");
    define<include_file>("*include");
    define<file_leaf_part>("file-leaf-part");
    define<check_package_access>("check-package-access");
    define<package_ref>("package-ref");
    define<package_set>("package-set");
}

}  // namespace vorn
