// What is known about one documented name. The records form a tree: the root holds packages, a package holds
// procedures, forms, variables and classes, and a class holds its members.
//
// In an index file a record is one brace group:
//
//     {MethodDoc name source-index line {prose} "signature"}
//
// The prose is document source, and is elaborated only when a page is drawn. A signature is what follows the
// name in a definition, closing brace included: "a:int b:int}:int".
#pragma once

#include "runtime/runtime.h"

namespace vorn {

struct Buffer;
struct Form;
struct Graphic;
struct HashTable;
struct SymbolTable;

struct Doc : Object {
    Symbol* name;
    Text* doc;
    Text* source;  // null if there is no file to show
    int line;

    INIT(Symbol* name, Text* source, int line);
    METHOD(dump, void(OutputPort* port));  // writes `doc` as it stands, so that must bring its own delimiters
    METHOD(restore, Doc*(Form* fields));   // answers a new record; the receiver only chooses its class
    METHOD(get_doc, Doc*(Symbol* name));
    METHOD(extract_doc, Doc*(Symbol* name));  // without looking at base classes
    METHOD(doc_frame, Graphic*(Key<int, "show-text?">));
};

// The further base of a member's record.
struct ClassSlot : Object {
    Symbol* owner;  // `class`

    METHOD(sub_frame, Graphic*(Key<int, "show-text?">));  // its entry on the page of the class
};

struct MacroDoc : Doc {
    INIT(Symbol* name, Text* source, int line);
};

struct FormDoc : Doc {
    Text* sig;

    INIT(Symbol* name, Text* sig, Text* source, int line);
};

// Outside a class, it describes a procedure.
struct MethodDoc : Doc {
    Text* sig;
    Base<ClassSlot> slot;

    INIT(Symbol* name, Text* sig, Text* source, int line);
};

struct VariableDoc : Doc {
    Text* sig;

    INIT(Symbol* name, Text* sig, Text* source, int line);
};

struct IvarDoc : Doc {
    Text* sig;
    Base<ClassSlot> slot;

    INIT(Symbol* name, Text* sig, Text* source, int line);
};

struct ClassDoc : Doc {
    Text* base_classes;  // "{Frame EventHandler}"
    Buffer* bindings;
    int sterile;

    INIT(Symbol* name, Text* base_classes, Buffer* bindings, int sterile, Text* source, int line);
    METHOD(get_init_sig, Text*());

    List* base_records() const;  // of those bases that are documented as classes
};

struct PackageDoc : Doc {
    SymbolTable* doc_table;

    INIT(Symbol* name, SymbolTable* table);
};

struct RootDoc : Doc {
    List* doc_table;  // of packages, the last added first

    METHOD(add_package, void(Symbol* name, Any index_file));
};

// The source files that the index being read refers to by number.
inline Global<Vector*> index_file_map;

PROCEDURE(parse_doc_entry, Doc*(Form* group));

}  // namespace vorn
