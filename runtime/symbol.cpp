#include "runtime/symbol.h"

#include "runtime/runtime.h"

namespace vorn {

int hash_of(std::string_view characters) {
    Word sum = 0;
    for (unsigned char character : characters) sum += character;
    return static_cast<int>(sum & 0x7FFFFFFF);
}

static Symbol*& bucket(SymbolBuckets* table, int hash) {
    return table->at(hash & (symbol_table_buckets - 1));
}

Symbol* find_symbol(SymbolBuckets* table, std::string_view name, int hash) {
    for (Symbol* symbol : chain(bucket(table, hash)))
        if (symbol->hash == hash && symbol->view() == name) return symbol;
    return nullptr;
}

static Symbol* add_symbol(SymbolBuckets* table, std::string_view name, int hash, Area* area) {
    auto* symbol = allocate<Symbol>(area);
    symbol->pname = make_text(name, area);
    symbol->hash = hash;
    symbol->next = bucket(table, hash);
    return bucket(table, hash) = symbol;
}

SymbolBuckets* system_symbol_table() {
    static SymbolBuckets* table = nullptr;
    if (!table) table = new_array<Symbol*>(symbol_table_buckets, permanent_area);
    return table;
}

Symbol* intern_in(SymbolBuckets* table, std::string_view name, int hash, Area* area) {
    constinit static Lock adding;
    if (Symbol* known = find_symbol(table, name, hash)) return known;
    return with_lock(adding, [&] {
        Symbol* added_meanwhile = find_symbol(table, name, hash);
        return added_meanwhile ? added_meanwhile : add_symbol(table, name, hash, area);
    });
}

Symbol* intern(std::string_view name) {
    return intern_in(system_symbol_table(), name, hash_of(name), permanent_area);
}

static Symbol* intern_text(Text* name) { return intern(name->view()); }

void declare_symbol() {
    Class<"symbol", Symbol>(BA_PUBLIC)
        .sterile()
        .field("pname", &Symbol::pname)
        .field("hash", &Symbol::hash)
        .field("next", &Symbol::next);
    define<intern_text>("intern");
}

}  // namespace vorn
