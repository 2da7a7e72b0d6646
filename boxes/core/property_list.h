// Named values that an object holds itself or inherits.
//
// Nothing is cached: a read walks the object's own few cells and then asks its ancestors, so whoever needs a
// property more than once in a pass reads it once, and a parent may hand what it read to its children. A
// change is announced through `property-changed`.
#pragma once

#include <span>

#include "runtime/runtime.h"

namespace vorn {

struct Property : Object {
    Property* next;
    Symbol* name;
    Any value;

    INIT(Property* next, Symbol* name, Any value);
};

struct PropertyList : Object {
    Property* properties;

    METHOD(get_property_local, Any(Symbol* name, Key<Any, "default">));
    METHOD(get_property_ancestors, Any());  // void, or the PropertyList to inherit from
    METHOD(get_property, Any(Symbol* name, Key<Any, "default">));
    METHOD(set_properties_from_vector, void(Vector* keywords));
    METHOD(set_property, void(Rest keywords));
    METHOD(set_one_property, void(Symbol* name, Any value));
    METHOD(has_property_local, int(Symbol* name));
    METHOD(remove_property, void(Symbol* name));
    METHOD(property_changed, void(Symbol* name, Any value));

    // Typed reads, which answer the fallback for a property that is absent or void:
    //
    //     const int margin = self->local_property("margin"_sym, 2);
    //     Menu* menu = self->property<Menu*>("menu"_sym);
    template <class T>
    T property(Symbol* name, T fallback = {}) const {
        return value_or(get_property(name), fallback);
    }
    template <class T>
    T local_property(Symbol* name, T fallback = {}) const {
        return value_or(get_property_local(name), fallback);
    }

private:
    template <class T>
    static T value_or(Any value, T fallback) {
        if (value.is_void()) return fallback;
        if constexpr (std::is_same_v<T, bool>)
            return value.is_true();
        else
            return value.as<T>();
    }
};

// For `property-changed`: if (is_one_of(name, "width"_sym, "height"_sym)) self->invalidate_layout();
template <class... Symbols>
bool is_one_of(Symbol* name, Symbols... candidates) {
    return (... || (name == candidates));
}

// Reads each name as get-property would, all in one climb of the chain. A null name, or one that nobody
// holds, leaves its value alone. At most 32 names.
void get_properties(PropertyList* self, std::span<Symbol* const> names, std::span<Any> values);

// Graphic gives the code of its get-property-ancestors, which answers the parent, so that a read climbs
// through the graphics that keep that body without calling it.
void note_parent_as_ancestors(Word code);

// A class whose own get-property answers every name but `name` with the get-property of `base`, as a link
// answers its colour with its link colour, names its body here. A read of another name then climbs through
// its instances without a call, for as long as neither that body nor the base's is replaced, by a subclass or
// by tracing.
void note_reads_plainly_but(Word code, Symbol* name, Type* base);

struct Graphic;

// Whether a read of that name on the graphic is the same read on its parent: it holds no cell of the name,
// and reads and inherits with Graphic's own bodies. A parent that has read a property can so hand it on.
bool reads_through_parent(const Graphic* graphic, Symbol* name);

// Reads the name as get-property does, and answers whether the read took it from cells, or found none,
// climbing only through Graphic's own bodies: no call that a class or tracing supplies, whose answer could
// change without a write, was made on the way.
bool read_from_cells(PropertyList* self, Symbol* name, Any& value);

// How many times set-one-property and remove-property have run, so that a value handed on can be known to
// hold still.
unsigned property_writes();

// If a keyword starts at that index of a vector of arguments, sets that property and answers how many
// elements it took; otherwise answers 0.
int take_keyword(PropertyList* holder, Vector* arguments, int index);

}  // namespace vorn
