// A class between its first mention and its completion.
//
// In a file a class may be named as a type before it is defined; its ClassDef then has no environment yet.
// Finishing compiles the methods and evaluates the fields' initial values. That can finish a subclass on the
// spot, which must then wait for its master and method tables until this class has its own.
#pragma once

#include "elaborate/scopes/fe_state.h"

namespace vorn {

struct Env;

struct ClassDef : TopLevelDef {
    Env* e;  // where the class is defined
    int already_finishing;
    int members_compiled;
    List* waiting;      // the ClassDefs of subclasses
    Binding* replaced;  // what the name meant before, if anything

    INIT(Binding* global, Type* type, Env* e);
};

// Binds the name to a new class that has neither bases nor members yet.
ClassDef* declare_class(Symbol* name, Env* env, FeState* state);

bool has_initial_values(Type* type);

// The name, as a method of its class, of the procedure that stores a class's computed field defaults. No
// program can write it, so a trace that meets it knows what it is.
inline Symbol* field_defaults_name() { return "field defaults"_sym; }

}  // namespace vorn
