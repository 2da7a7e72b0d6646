// Interning a program's names, and tables that are keyed by symbols.
//
// A name that the system knows is always the system's symbol. Any other goes into the current context's own
// table, so that it goes away with the program that used it.
#pragma once

#include "runtime/method.h"
#include "runtime/symbol.h"

namespace vorn {

Symbol* to_symbol(std::string_view name);
Symbol* text_to_symbol(Text* name);
Symbol* text_to_symbol_1(Text* characters, int count);

SymbolBuckets* make_interned_symbol_table();

// The context's symbols, then the system's.
void walk_symbols(Proc<void(Symbol*)>* visit);
void walk_symbol_table(SymbolBuckets* table, Proc<void(Symbol*)>* visit);

struct SymbolTableEntry : Object {
    SymbolTableEntry* next;
    Symbol* key;
    Any value;
};

struct SymbolTable : Object {
    int size;
    Array<SymbolTableEntry*>* table;

    INIT(Key<int, "size">);
    METHOD(get, Any(Symbol* key));                                          // void when there is none
    METHOD(put, int(Symbol* key, Any value, Key<int, "abort-if-there?">));  // answers whether it stored
    METHOD(walk, void(Proc<void(Symbol*, Any)>* visit));
};

}  // namespace vorn
