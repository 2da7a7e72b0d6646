// Symbols, texts and types that C++ code names directly: "margin"_sym, "OK"_text, type_of<Graphic*>().
//
// Each is a static cell, filled once at start-up, so that a use costs one load. Filling them on first use
// would be wrong as well as slower: by then a program's context may have interned the same name in its own
// table, and the system would hold a second symbol or type that is not identical to the program's.
//
// There are no static constructors. A use leaves a record in a section of the executable instead, and
// make_constants() walks the section.
#pragma once

#include "runtime/word.h"

namespace vorn {

struct Symbol;
template <class Element>
struct Array;
using Text = Array<char>;

enum class ConstantKind : Word { symbol, text, class_name, type };

template <ConstantKind kind, auto* cell, Name name = "">
[[gnu::always_inline]] inline void enlist_constant() {
    asm inline(
        ".ifndef .L%c1.%c0\n"
        ".set .L%c1.%c0, 1\n"
        ".pushsection vorn_constants, \"a\"\n"
        ".balign 4\n"
        ".long %c0, %c1, %c2, %c3\n"
        ".popsection\n"
        ".endif"
        :
        : "i"(kind), "i"(cell), "i"(name.characters), "i"(sizeof name.characters - 1));
}

template <class T, Name name>
inline T* literal_cell = nullptr;

template <Name name>
Symbol* operator""_sym() {
    enlist_constant<ConstantKind::symbol, &literal_cell<Symbol, name>, name>();
    return literal_cell<Symbol, name>;
}

// Equal literals share one permanent text: copy it before changing it.
template <Name name>
Text* operator""_text() {
    enlist_constant<ConstantKind::text, &literal_cell<Text, name>, name>();
    return literal_cell<Text, name>;
}

void make_constants();

}  // namespace vorn
