// Turns nodes into instructions, and converts operands from one static type to another.
//
// A node's `linearize` method appends its instructions and answers the operand that holds its value. The
// methods are attached to the node classes by the *_code.cpp files of this folder.
#pragma once

#include "elaborate/nodes/node.h"
#include "elaborate/x86/moves.h"
#include "runtime/declare.h"

namespace vorn {

struct Variable;

Operand* linearize(Node* node, ProcState* ps, int cont);

// Says that the instructions from here on are the work of that line, as linearize() does for each node.
void mark_line(ProcState* ps, int line);

// Without a destination the result may be the source itself.
Operand* convert(Node* node, ProcState* ps, Operand* source, Operand* destination, Type* from, Type* to);
Operand* maybe_cast(ProcState* ps, Node* node, Operand* destination, Type* from, Type* to);

// Whether convert() would accept the two types. It may still leave a test to run time.
bool can_convert(Type* from, Type* to);

inline Operand* value_of(ProcState* ps, Node* node) { return linearize(node, ps, normal_cont); }

inline Operand* value_as(ProcState* ps, Node* node, Type* type, Operand* destination = nullptr) {
    return maybe_cast(ps, node, destination, node->type, type);
}

// The operand for a variable is the variable's own home, so a later operand can change it: {f x {set x 5}}.
// This remembers where a value was computed, and if anything has been assigned by the time it is used, goes
// back to take a copy there.
class HeldValue {
public:
    HeldValue(ProcState* ps, Operand* operand, Type* type)
        : ps(ps), operand(operand), type(type), computed_at(ps->last_inst), assignments(ps->assignments) {}

    Operand* get();

private:
    ProcState* ps;
    Operand* operand;
    Type* type;
    Inst* computed_at;  // null once it is a copy
    int assignments;
};

// What a variable or a cast of the type makes of the node's value: converted, and narrowed as a field of the
// type would narrow it, even when the value is of that type already, as the sum of a `char` and a number is.
// Arithmetic converts its operands without narrowing them.
Operand* value_kept_as(ProcState* ps, Node* node, Type* type, Operand* destination = nullptr);

// Keeps of a word what a field of the narrow type keeps: the low bits, and for int8 and int16 their sign.
Operand* narrow(ProcState* ps, Operand* source, Operand* destination, Type* type);

inline HeldValue hold(ProcState* ps, Node* node, Type* type) { return {ps, value_as(ps, node, type), type}; }

// Gives the variable that was last described to the debugger its home in the frame.
void place_variable(ProcState* ps, Variable* variable, Operand* home);

// Replaces the value in the variable's home with a cell that holds it, if the variable needs one.
void box_if_shared(ProcState* ps, Variable* variable);

// Converts the node's value and stores it in a variable of this procedure. Answers the value.
Operand* assign_local(ProcState* ps, Variable* variable, Node* value);

// An instance that has not been initialized.
Operand* allocate_instance(ProcState* ps, Type* type, Operand* area = zero_operand);

// Makes a function the `linearize` method of the node class that it takes first.
template <Name class_name, auto body>
void generate_with() {
    using NodeClass = typename WithoutKeywordNames<typename FunctionBody<body>::Signature>::Self;
    Class<class_name, NodeClass>(reopen).template override<body>("linearize");
}

}  // namespace vorn
