// Types. Every type is an object: a class is a direct instance of `type`, as is `any`; the others are
// instances of its four subclasses. The void type is the null reference, which every test here accepts.
#pragma once

#include "runtime/binding.h"

namespace vorn {

struct OutputPort;
struct Package;

using Types = Array<Type*>;

// Says that a class is a kind of `base_class`, whose part of an instance starts at that bit.
struct BaseClassEntry : Object {
    Type* base_class;
    int offset;
    BaseClassEntry* next;

    INIT(Type* base_class, int offset, BaseClassEntry* next);
};

struct Type : Object {
    Symbol* name;
    int immediate_size;  // in a field, variable or array element
    int inst_size;       // of an instance without its header, or no_instances
    Binding* bindings;
    Types* base_classes;
    BaseClassEntry* all_base_classes;  // starting with the class itself
    Word master;                       // the prototype that new instances are copies of
    Package* package;
    Text* canonical_string;  // the signature under which it is interned
    Type* next;              // in its bucket of interned types
    Word gc_proc;
    int access;
    Object* part_defaults;  // null, or how the elaborator computes the defaults of each new instance's parts
    bool sterile : 1;
    bool incomplete : 1;
    bool mixin : 1;
    bool dynload : 1;
    bool field_defaults : 1;  // some field of it or of a base has a default computed for each instance
    bool several_parts : 1;   // a base lies further in, so that a reference may lead into an instance
    int : 0;

    METHOD(examine, void(Any value));
    METHOD(debug_print, void(Any value, OutputPort* port));

    static constexpr int no_instances = -1;

    Object* prototype() const { return from_word<Object*>(master); }
};

struct NumericType : Type {
    Proc<Any(Any, Any)>* add;
};

struct ArrayType : Type {
    Type* etype;
};

struct StaticArrayType : Type {
    Type* etype;
    int length;
};

struct ProcType : Type {
    Types* ret_types;
    Types* arg_types;
    Array<Symbol*>* keyword_names;  // null when there are none, as are their types
    Types* keyword_types;
    bool rest_args : 1;
    int : 0;
};

// The type as that kind of type, or null: type_as<ProcType>(binding->type).
template <class Metatype>
Metatype* type_as(Type* type) {
    return type && class_of(type) == type_of<Metatype*>() ? static_cast<Metatype*>(type) : nullptr;
}

inline bool is_any(Type* type) { return type == type_of<Any>(); }
inline bool is_numeric(Type* type) { return type_as<NumericType>(type); }
inline bool is_class(Type* type) { return type_as<Type>(type) && !is_any(type); }

// `bit`, `char`, `int8` and `int16`: the numbers that a field or an element keeps in fewer bits than a word.
inline bool is_narrow(Type* type) { return type && type->immediate_size < word_bits && is_numeric(type); }

inline int words_of(Type* type) { return is_any(type) ? 2 : 1; }  // as an argument or a result
int type_vector_words(Types* types);

inline bool needs_hidden_result(Types* results) {
    return results->length > 1 || (results->length == 1 && is_any(results->data()[0]));
}

// The type of method tables: an array of words, but not the one that C++ knows as Array<Word>.
extern Type* wordv_type;

// New types, not interned.
ArrayType* make_array_type(Area* area, Type* element);
StaticArrayType* make_static_array_type(Area* area, Type* element, int length);
ProcType* make_proc_type(Area* area, Types* results, Types* arguments, Array<Symbol*>* keyword_names,
                         Types* keyword_types, int rest_args);

}  // namespace vorn
