// The front end's state for one source. Procedures and classes are declared where they stand and compiled
// when the whole source has been read, so that they can refer to each other in any order.
#pragma once

#include "runtime/list.h"
#include "runtime/type.h"

namespace vorn {

struct ClosureNode;
struct FeState;
struct File;
struct Form;
struct LoadedFile;
struct OpenEnv;

// A deferred definition. Until it is finished, its binding is incomplete and holds this record as its value.
struct TopLevelDef : Object {
    TopLevelDef* next;
    Binding* b;
    Type* class_;
    Any cl;  // the value, as far as it exists

    METHOD(finish, void(FeState* state));
};

// The definition that a global is still waiting for, or null.
TopLevelDef* pending_definition(Binding* global);

struct FeState : Object {
    TopLevelDef* tldefs;  // a sentinel, then the definitions in order
    TopLevelDef* last_tldef;
    Form* form;
    List* undefined_classes;
    LoadedFile* file_info;
    int gen_count;
    Package* package;
    Type* class_;
    bool second_pass : 1;
    bool native_code : 1;
    int : 0;

    INIT(Form* form, LoadedFile* file_info, Key<int, "native-code?">);
    METHOD(swap_form, Form*(Form* form));
    METHOD(add_top_level_def, void(TopLevelDef* definition, Text* source));
    METHOD(add_undefined_class, void(Type* type));
    METHOD(remove_undefined_class, void(Type* type));
    METHOD(finish_compilation, void());
    METHOD(anonymous_name, Symbol*());
    METHOD(write_unique_class_name, void(Type* type, OutputPort* port));
    METHOD(include, void(File* file, OpenEnv* env));
    METHOD(require, Package*(OpenEnv* env, Symbol* name, LoadedFile* file));
    METHOD(add_dependency, void(Any dependency));
    METHOD(add_toplevel_variable_binding, void(Binding* variable));
    METHOD(record_procedure, void(ClosureNode* procedure));
};

}  // namespace vorn
