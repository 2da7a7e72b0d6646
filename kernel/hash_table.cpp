#include "kernel/hash_table.h"

#include "runtime/runtime.h"

namespace vorn {

// An instance hashes as its whole object, which every part of it compares equal to.
int pointer_hash(Any key) {
    return is_class(key.type) && key.value ? to_word(whole_object(from_word<Object*>(key.value))) : key.value;
}
int pointer_compare(Any a, Any b) { return a == b; }

static void init(HashTable* self, Key<int> size, Key<HashTable::Hash*> hash,
                 Key<HashTable::Compare*> compare) {
    self->size = size.value_or(16);
    if (self->size <= 0) fail("Bad table size ", self->size);
    self->hash_function = hash.value_or(closure<pointer_hash>());
    self->compare = compare.value_or(closure<pointer_compare>());
    self->table = new_array<HashTableEntry*>(self->size);
}

// Addresses are multiples of the word size, and the upper half of them is negative as ints.
static HashTableEntry** bucket_of(HashTable* self, Any key) {
    const unsigned hash = (*self->hash_function)(key);
    return &self->table->at(hash / word_bytes % self->size);
}

// The link that leads to the key's entry, or the null one that ends the chain.
static HashTableEntry** find_link(HashTable* self, HashTableEntry** link, Any key) {
    while (*link && !(*self->compare)((*link)->key, key)) link = &(*link)->next;
    return link;
}

static Any get(HashTable* self, Any key) {
    HashTableEntry* entry = *find_link(self, bucket_of(self, key), key);
    return entry ? entry->value : Any();
}

static int put(HashTable* self, Any key, Any value, Key<int> abort_if_there) {
    HashTableEntry** bucket = bucket_of(self, key);
    HashTableEntry* entry = *find_link(self, bucket, key);
    if (entry && abort_if_there.value()) return false;
    if (!entry) {
        entry = make<HashTableEntry>();
        entry->key = key;
        entry->next = std::exchange(*bucket, entry);
    }
    entry->value = value;
    return true;
}

// The entry keeps its `next`, so a walk that stands on it can go on.
static void remove_key(HashTable* self, Any key) {
    HashTableEntry** link = find_link(self, bucket_of(self, key), key);
    if (*link) *link = (*link)->next;
}

static void walk(HashTable* self, Proc<void(Any, Any)>* visit) { self->for_each(*visit); }

void declare_hash_table() {
    Class<"HashTableEntry", HashTableEntry>()
        .field("next", &HashTableEntry::next)
        .field("key", &HashTableEntry::key)
        .field("value", &HashTableEntry::value);
    define_constant("tevec", type_of<Array<HashTableEntry*>*>());
    define_constant("hash-table-hash", type_of<HashTable::Hash*>());
    define_constant("hash-table-compare", type_of<HashTable::Compare*>());
    define<pointer_hash>("pointer-hash", BA_PUBLIC);
    define<pointer_compare>("pointer-compare", BA_PUBLIC);

    Class<"HashTable", HashTable>(BA_PUBLIC)
        .field("size", &HashTable::size)
        .field("table", &HashTable::table)
        .field("hash-function", &HashTable::hash_function)
        .field("compare", &HashTable::compare)
        .init<init>()
        .method<&HashTable::get, get>("get", BA_PUBLIC)
        .method<&HashTable::put, put>("put", BA_PUBLIC)
        .method<&HashTable::remove, remove_key>("delete", BA_PUBLIC)
        .method<&HashTable::walk, walk>("walk", BA_PUBLIC);
}

}  // namespace vorn
