// Calls of procedures and methods, and the nodes that make objects.
#pragma once

#include "elaborate/nodes/node.h"

namespace vorn {

struct Arguments : Object {
    Nodes* args;                    // in a method call, the first only stands for the receiver
    Array<Symbol*>* keyword_names;  // null or empty when there are none
    Nodes* keyword_args;
    // The type of callee that the interpreter last found the keywords right for.
    ProcType* keywords_checked_for;
};

struct CallNode : Node {
    Node* proc;
    Base<Arguments> arguments;

    INIT(Node* proc);
};

// Through the receiver's table. `mt_bit_offset` is that of the part whose table has the method.
struct DispatchNode : Node {
    Node* obj;
    int mt_bit_offset;
    int method_index;
    Type* method_type;
    Base<Arguments> arguments;

    INIT(Node* obj, int mt_bit_offset, int method_index, Type* method_type);
};

// Through the table of the given class.
struct InvokeMethodNode : Node {
    Node* obj;
    Type* class_;
    int mt_bit_offset;
    int method_index;
    Type* method_type;
    Base<Arguments> arguments;

    INIT(Node* obj, int mt_bit_offset, int method_index, Type* method_type, Type* owner);
};

// In these three a null `area` means the current one.
struct NewInstanceNode : Node {
    Node* area;
    Type* itype;
    Base<Arguments> arguments;

    INIT(Node* area, Type* itype);
};

struct MakeArrayNode : Node {
    Node* area;
    Type* atype;
    Node* size;

    INIT(Node* area, Type* atype, Node* size);
};

struct MakeStaticArrayNode : Node {
    Node* area;
    Type* atype;

    INIT(Node* area, Type* atype);
};

// The class's own `init` method, or null.
Binding* initializer_of(Type* type);

Type* single_return_type(Node* call, ProcType* type);  // null for none or several

// The variable that a node reads; otherwise the empty symbol.
Symbol* get_node_name(Node* node);
// What a call's messages name: the variable that it takes its procedure from, the method, or for `new` the
// class; otherwise the empty symbol.
Symbol* get_call_proc_name(Node* call);

Node* get_keyword_arg(Symbol* name, Array<Symbol*>* names, Nodes* values);  // null if it is not given

// Refuses a keyword that the procedure neither declares nor takes in its rest, and one that it declares
// given twice. Both engines check a call that gives keywords, and only such a call.
void check_keyword_arguments(Node* call, ProcType* type, Arguments* given);

}  // namespace vorn
