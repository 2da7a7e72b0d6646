#include "kernel/symbols.h"

#include "kernel/contexts.h"
#include "runtime/runtime.h"
#include "runtime/text_primitives.h"

namespace vorn {

Symbol* to_symbol(std::string_view name) {
    const int hash = hash_of(name);
    Symbol* known = find_symbol(system_symbol_table(), name, hash);
    return known ? known : intern_in(the_interned_symbols(), name, hash, the_default_area());
}

Symbol* text_to_symbol(Text* name) { return to_symbol(name->view()); }
Symbol* text_to_symbol_1(Text* characters, int count) { return to_symbol(characters->view(0, count)); }

static int texthash(Text* characters, int count) {
    return count > 0 ? hash_of(characters->view(0, count)) : 0;
}

static Symbol* get_system_symbol(Text* characters, int count, int hash) {
    return find_symbol(system_symbol_table(), characters->view(0, count), hash);
}

// Made of words, so that being interned keeps no symbol alive.
SymbolBuckets* make_interned_symbol_table() {
    return reinterpret_cast<SymbolBuckets*>(new_array<Word>(symbol_table_buckets));
}

void walk_symbol_table(SymbolBuckets* table, Proc<void(Symbol*)>* visit) {
    for (Symbol* first : *table)
        for (Symbol* symbol : chain(first)) (*visit)(symbol);
}

void walk_symbols(Proc<void(Symbol*)>* visit) {
    walk_symbol_table(the_interned_symbols(), visit);
    walk_symbol_table(system_symbol_table(), visit);
}

static void init(SymbolTable* self, Key<int> size) {
    self->size = size.value_or(16);
    if (self->size <= 0) fail("Bad table size ", self->size);
    self->table = new_array<SymbolTableEntry*>(self->size);
}

static SymbolTableEntry*& bucket_of(SymbolTable* self, Symbol* key) {
    return self->table->at(key->hash % self->size);
}

static SymbolTableEntry* find_entry(SymbolTable* self, Symbol* key) {
    for (SymbolTableEntry* entry : chain(bucket_of(self, key)))
        if (entry->key == key) return entry;
    return nullptr;
}

static Any get(SymbolTable* self, Symbol* key) {
    SymbolTableEntry* entry = find_entry(self, key);
    return entry ? entry->value : Any();
}

static int put(SymbolTable* self, Symbol* key, Any value, Key<int> abort_if_there) {
    SymbolTableEntry* entry = find_entry(self, key);
    if (entry && abort_if_there.value()) return false;
    if (!entry) {
        entry = make<SymbolTableEntry>();
        entry->key = key;
        entry->next = std::exchange(bucket_of(self, key), entry);
    }
    entry->value = value;
    return true;
}

static void walk(SymbolTable* self, Proc<void(Symbol*, Any)>* visit) {
    for (SymbolTableEntry* first : *self->table)
        for (SymbolTableEntry* entry : chain(first)) (*visit)(entry->key, entry->value);
}

void declare_context_symbols() {
    define<texthash>("texthash");
    define<copytext>("copytext");
    define<get_system_symbol>("get-system-symbol");
    define_constant("n-symbol-table-buckets", symbol_table_buckets);
    define<text_to_symbol>("text->symbol", BA_PUBLIC);
    define<text_to_symbol_1>("text->symbol-1");
    define<walk_symbols>("walk-symbols");
    define<walk_symbol_table>("walk-symbol-table", BA_PUBLIC);
    define<make_interned_symbol_table>("make-interned-symbol-table");

    Class<"symbol-table-entry", SymbolTableEntry>()
        .field("next", &SymbolTableEntry::next)
        .field("key", &SymbolTableEntry::key)
        .field("value", &SymbolTableEntry::value);
    define_constant("stevec", type_of<Array<SymbolTableEntry*>*>());

    Class<"SymbolTable", SymbolTable>(BA_PUBLIC)
        .field("size", &SymbolTable::size)
        .field("table", &SymbolTable::table)
        .init<init>()
        .method<&SymbolTable::get, get>("get", BA_PUBLIC)
        .method<&SymbolTable::put, put>("put", BA_PUBLIC)
        .method<&SymbolTable::walk, walk>("walk", BA_PUBLIC);
}

}  // namespace vorn
