// Symbols: interned names, compared by reference.
//
// This is the system's table, which is permanent. A program's own names go into a second table that belongs
// to its context (kernel/symbols.h).
#pragma once

#include "runtime/array.h"

namespace vorn {

struct Symbol : Object {
    Text* pname;
    int hash;
    Symbol* next;

    std::string_view view() const { return pname->view(); }
};

using SymbolBuckets = Array<Symbol*>;
constexpr int symbol_table_buckets = 256;

// The sum of the bytes, so that it can be kept up to date one character at a time.
int hash_of(std::string_view characters);

Symbol* find_symbol(SymbolBuckets* table, std::string_view name, int hash);
Symbol* intern_in(SymbolBuckets* table, std::string_view name, int hash, Area* area);

SymbolBuckets* system_symbol_table();
Symbol* intern(std::string_view name);

}  // namespace vorn
