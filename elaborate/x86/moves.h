// Instruction sequences that every kind of node needs: moving typed values between operands and memory,
// reaching constants, and calling the run time.
#pragma once

#include <cstddef>

#include "elaborate/x86/instructions.h"

namespace vorn {

void generate_move(ProcState* ps, Operand* source, Operand* destination, Type* type);

// Fields and array elements, where narrow numbers are stored narrow.
void generate_fixed_load(ProcState* ps, Operand* base, int bit_offset, Operand* destination, Type* type);
void generate_fixed_store(ProcState* ps, Operand* value, Operand* base, int bit_offset, Type* type);
void generate_indexed_load(ProcState* ps, Operand* base, Operand* byte_index, Operand* destination,
                           Type* type);
void generate_indexed_store(ProcState* ps, Operand* value, Operand* base, Operand* byte_index, Type* type);

// Globals, cells, captured variables and results, which take whole words whatever their type.
Operand* load_variable(ProcState* ps, Operand* base, int bit_offset, Type* type);
void store_variable(ProcState* ps, Operand* value, Operand* base, int bit_offset, Type* type);

// A new temporary that holds `left opcode right`.
Operand* compute(ProcState* ps, int opcode, Operand* left, Operand* right);

Operand* immediate(ProcState* ps, int value);

// The value word of a constant, from the static environment.
Operand* constant_operand(ProcState* ps, Any value, Symbol* name = nullptr);
Operand* type_operand(ProcState* ps, Type* type);

// if (left condition right) goto label
void jump_if(ProcState* ps, Operand* left, int condition, Operand* right, LabelInst* label);

// Runs the instructions that the body adds unless `left condition right`.
template <class Body>
void skip_if(ProcState* ps, Operand* left, int condition, Operand* right, const Body& body) {
    auto* skipped = ps->scratch<LabelInst>();
    jump_if(ps, left, condition, right, skipped);
    body();
    ps->put(skipped);
}

// A two-way choice. The test is given the label to jump to when it fails.
template <class Test, class Passed, class Failed>
void choose(ProcState* ps, const Test& test, const Passed& passed, const Failed& failed) {
    auto* otherwise = ps->scratch<LabelInst>();
    auto* end = ps->scratch<LabelInst>();
    test(otherwise);
    passed();
    ps->add<GotoInst>(end);
    ps->put(otherwise);
    failed();
    ps->put(end);
}

// Calls the code at an address with these argument words.
void call_address(ProcState* ps, Word address, std::initializer_list<Operand*> words);

// Calls a C++ function. If it answers an `any`, the first word is `hidden_ret_address`.
template <auto function>
void call_routine(ProcState* ps, std::initializer_list<Operand*> words) {
    // The function's entry is that of a closure: it takes one word more, an environment that it ignores.
    ps->argout(words.size(), type_of<Word>());
    call_address(ps, FunctionBody<function>::code(), words);
}

// What the last call answered, in the destination or else in a new temporary.
Operand* take_result(ProcState* ps, Type* type, Operand* destination = nullptr);

}  // namespace vorn
