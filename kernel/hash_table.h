// A map from any value to any value, with a fixed number of buckets. Unless it is given other procedures it
// compares keys by identity. Entries are made in the area that is current when they are put.
#pragma once

#include "runtime/method.h"

namespace vorn {

struct HashTableEntry : Object {
    HashTableEntry* next;
    Any key;
    Any value;
};

struct HashTable : Object {
    using Hash = Proc<int(Any)>;
    using Compare = Proc<int(Any stored, Any sought)>;

    int size;
    Array<HashTableEntry*>* table;
    Hash* hash_function;
    Compare* compare;

    INIT(Key<int, "size">, Key<Hash*, "hash-function">, Key<Compare*, "hash-compare">);
    METHOD(get, Any(Any key));                                          // void when there is none
    METHOD(put, int(Any key, Any value, Key<int, "abort-if-there?">));  // answers whether it stored
    METHOD(remove, void(Any key));                                      // `delete`
    METHOD(walk, void(Proc<void(Any, Any)>* visit));  // which may remove the entry that it is given

    // For C++ that has no use for a closure: table->for_each([&](Any key, Any value) { ... }).
    template <class Visit>
    void for_each(const Visit& visit) const {
        for (HashTableEntry* entry : *table)
            for (; entry; entry = entry->next) visit(entry->key, entry->value);
    }
};

int pointer_hash(Any key);
int pointer_compare(Any a, Any b);

}  // namespace vorn
