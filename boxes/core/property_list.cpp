#include "boxes/core/property_list.h"

#include <atomic>

#include "boxes/core/graphic.h"
#include "kernel/access.h"

namespace vorn {

static void init_property(Property* self, Property* next, Symbol* name, Any value) {
    self->next = next;
    self->name = name;
    self->value = value;
}

// The link that leads to the cell of that name, or else the null link at the end.
static Property*& link_to(PropertyList* self, Symbol* name) {
    Property** link = &self->properties;
    while (*link && (*link)->name != name) link = &(*link)->next;
    return *link;
}

static Any get_property_local(PropertyList* self, Symbol* name, Key<Any> fallback) {
    Property* cell = link_to(self, name);
    return cell ? cell->value : fallback.value();
}

// The code of Graphic's get-property-ancestors, which answers the parent.
static Word parent_as_ancestors = 0;

void note_parent_as_ancestors(Word code) { parent_as_ancestors = code; }

static Any get_property(PropertyList* self, Symbol* name, Key<Any> fallback);

// Whether the holder reads with the body below, so that a read may climb through it without a call.
[[gnu::always_inline]] static inline bool reads_plainly(const PropertyList* holder) {
    return holder->get_property.body_code() == FunctionBody<get_property>::code();
}

// The one class whose own get-property answers every name but one with its base's.
struct ReadsPlainlyBut {
    Word code = 0;
    Symbol* name = nullptr;
    Type* base = nullptr;
};

static ReadsPlainlyBut plainly_but;

void note_reads_plainly_but(Word code, Symbol* name, Type* base) { plainly_but = {code, name, base}; }

[[gnu::noinline]] static bool reads_plainly_but(const PropertyList* holder, Word code, Symbol* name) {
    using Slot = std::remove_cvref_t<decltype(holder->get_property)>;
    return code == plainly_but.code && name != plainly_but.name &&
           Slot::slot.entry_in(plainly_but.base, holder)->code == FunctionBody<get_property>::code();
}

// The same for a read of that name.
[[gnu::always_inline]] static inline bool reads_plainly(const PropertyList* holder, Symbol* name) {
    const Word code = holder->get_property.body_code();
    return code == FunctionBody<get_property>::code() || reads_plainly_but(holder, code, name);
}

[[gnu::noinline]] static PropertyList* ancestors_by_call(PropertyList* holder) {
    const Any ancestors = holder->get_property_ancestors();
    if (ancestors.is_void()) return nullptr;
    auto* inherited = ancestors.try_as<PropertyList*>();
    if (!inherited) error("Bad get-property-ancestors return value ", holder);
    return inherited;
}

[[gnu::always_inline]] static inline PropertyList* ancestors_of(PropertyList* holder) {
    if (holder->get_property_ancestors.body_code() == parent_as_ancestors)
        return static_cast<Graphic*>(holder)->parent;
    return ancestors_by_call(holder);
}

// A read climbs the parent chain every time, and a long page is deep. Through holders that keep the plain
// bodies it climbs in this loop; where a class overrides either method, or tracing has replaced one, that one
// is called.
static Any get_property(PropertyList* self, Symbol* name, Key<Any> fallback) {
    for (PropertyList* holder = self;;) {
        if (Property* cell = link_to(holder, name)) return cell->value;
        PropertyList* inherited = ancestors_of(holder);
        if (!inherited) return fallback.value();
        if (!reads_plainly(inherited, name)) return inherited->get_property(name, fallback);
        holder = inherited;
    }
}

void get_properties(PropertyList* self, std::span<Symbol* const> names, std::span<Any> values) {
    unsigned missing = 0;  // a bit for each name not yet found
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i]) missing |= 1U << i;
    const auto read_missing_through = [&](PropertyList* holder) {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (missing & (1U << i)) values[i] = holder->get_property(names[i]);
    };
    if (!reads_plainly(self)) return read_missing_through(self);

    for (PropertyList* holder = self;;) {
        for (Property* cell = holder->properties; cell && missing; cell = cell->next)
            for (std::size_t i = 0; i < names.size(); ++i)
                if ((missing & (1U << i)) && cell->name == names[i]) {
                    values[i] = cell->value;
                    missing &= ~(1U << i);
                }
        if (!missing) return;
        PropertyList* inherited = ancestors_of(holder);
        if (!inherited) return;
        if (!reads_plainly(inherited)) return read_missing_through(inherited);
        holder = inherited;
    }
}

bool read_from_cells(PropertyList* self, Symbol* name, Any& value) {
    for (PropertyList* holder = self;;) {
        if (!reads_plainly(holder, name)) {
            value = holder->get_property(name);
            return false;
        }
        if (Property* cell = link_to(holder, name)) {
            value = cell->value;
            return true;
        }
        if (holder->get_property_ancestors.body_code() != parent_as_ancestors) {
            value = holder->get_property(name);
            return false;
        }
        holder = static_cast<Graphic*>(holder)->parent;
        if (!holder) {
            value = Any();
            return true;
        }
    }
}

bool reads_through_parent(const Graphic* graphic, Symbol* name) {
    auto* holder = const_cast<Graphic*>(graphic);
    return reads_plainly(holder, name) && ancestors_of(holder) == holder->parent && !link_to(holder, name);
}

// Pages are built on threads of their own too.
static std::atomic<unsigned> writes_so_far = 0;

unsigned property_writes() { return writes_so_far.load(std::memory_order_relaxed); }

static int has_property_local(PropertyList* self, Symbol* name) { return link_to(self, name) != nullptr; }

static void set_one_property(PropertyList* self, Symbol* name, Any value) {
    writes_so_far.fetch_add(1, std::memory_order_relaxed);
    if (Property* cell = link_to(self, name))
        cell->value = value;
    else
        self->properties = make<Property>(self->properties, name, value);
    self->property_changed(name, value);
}

static void remove_property(PropertyList* self, Symbol* name) {
    writes_so_far.fetch_add(1, std::memory_order_relaxed);
    if (Property*& link = link_to(self, name)) link = link->next;
    self->property_changed(name, Any());
}

int take_keyword(PropertyList* holder, Vector* arguments, int index) {
    if (!is_keyword_marker(arguments->at(index))) return 0;
    holder->set_one_property(arguments->at(index + 1).as<Symbol*>(), arguments->at(index + 2));
    return 3;
}

template <class TakeNested>
static void take_keywords(PropertyList* holder, Vector* keywords, const TakeNested& take_nested) {
    for (int index = 0; index < keywords->length;) {
        if (const int taken = take_keyword(holder, keywords, index))
            index += taken;
        else if (auto* nested = keywords->at(index++).try_as<Vector*>())
            take_nested(nested);
        else
            error("Non keyword extra argument to set-property");
    }
}

static void set_own_properties_from_vector(PropertyList* self, Vector* keywords) {
    take_keywords(self, keywords, [&](Vector* nested) { self->set_properties_from_vector(nested); });
}

void set_properties_from_vector_body(Graphic* graphic, Vector* keywords) {
    take_keywords(graphic, keywords, [&](Vector* nested) { set_properties_from_vector(graphic, nested); });
}

static void set_property(PropertyList* self, Rest keywords) {
    set_properties_from_vector(cast<Graphic>(self), keywords.vector);
}

void declare_property_list() {
    Class<"Property", Property>()
        .field("next", &Property::next)
        .field("name", &Property::name)
        .field("value", &Property::value)
        .init<init_property>();
    Class<"PropertyList", PropertyList>()
        .field("properties", &PropertyList::properties)
        .method<&PropertyList::get_property_local, get_property_local>("get-property-local")
        .method<&PropertyList::get_property_ancestors, do_nothing>("get-property-ancestors")
        .method<&PropertyList::get_property, get_property>("get-property")
        .method<&PropertyList::set_properties_from_vector, set_own_properties_from_vector>(
            "set-properties-from-vector")
        .method<&PropertyList::set_property, set_property>("set-property")
        .method<&PropertyList::set_one_property, set_one_property>("set-one-property")
        .method<&PropertyList::has_property_local, has_property_local>("has-property-local?")
        .method<&PropertyList::remove_property, remove_property>("remove-property")
        .method<&PropertyList::property_changed, do_nothing>("property-changed");
    define(set_properties_from_vector, "set-properties-from-vector");
}

}  // namespace vorn
