// Where values live. Nothing stays in a register from one instruction to the next: an operand is a constant
// or a word of the frame, and knows how to move itself to and from a register.
//
//     EBP + 8 + 4n    ArgIn n
//     EBP + 4         return address
//     EBP             the caller's EBP
//     EBP - 8         HiddenRet: an `any` that a callee has answered
//     EBP - 12        the word that floats pass through on their way to and from the x87 stack
//     EBP - 16 - 4n   Local n
//                     StackAllocated blocks
//                     RestArg n, numbered upward
//     ESP + 4n        ArgOut n
//
// The lower regions move as the ones above them grow, so their offsets are worked out at emission. An `any`
// is a paired operand: itself the type word, with the value word at the next number.
#pragma once

#include "runtime/type.h"

namespace vorn {

struct ProcState;

struct Operand : Object {
    int number;

    METHOD(paired_any, Operand*());  // the value word
    METHOD(immediate_value, Any());  // void unless it is a constant
    METHOD(load, void(ProcState* ps, int reg));
    METHOD(store, void(ProcState* ps, int reg));
    METHOD(fpload_from_int, void(ProcState* ps));
    METHOD(fpload_from_fp, void(ProcState* ps));
    METHOD(fpstore_to_fp, void(ProcState* ps));
    METHOD(fpstore_to_int, void(ProcState* ps));
};

struct HardRegister : Operand {
    INIT(int reg);
};

struct Immediate : Operand {
    INIT(int value);
};

struct ArgIn : Operand {
    INIT(int word);
};

struct ArgOut : Operand {
    INIT(int word);
};

struct RestArg : Operand {
    INIT(int word);
};

struct Local : Operand {
    INIT(int slot);
};

template <class Half>
struct Paired : Half {
    Operand* value_op;

    INIT(Area* area, int number);
};

using PairedArgIn = Paired<ArgIn>;
using PairedArgOut = Paired<ArgOut>;
using PairedRestArg = Paired<RestArg>;
using PairedLocal = Paired<Local>;

// The address of the outgoing rest vector.
struct RestArgAddr : Operand {};

// The address of a block in the frame.
struct StackAllocated : Operand {
    INIT(int first_word);
};

struct HiddenRet : Operand {
    enum Access : int { address, type_word, value_word };

    int access;

    INIT(int access);
};

extern Operand *zero_operand, *one_operand, *two_operand, *three_operand, *bpw_operand;
extern Operand *return_register, *returned_value_register;
extern Operand* rest_arg_address;
extern Operand *hidden_ret_address, *hidden_ret_type, *hidden_ret_value;

// The bits at which generated code finds a global's value in its binding, and a class's master.
constexpr int binding_value_offset = 3 * word_bits;
constexpr int binding_value_value_offset = 4 * word_bits;
constexpr int type_master_offset = 6 * word_bits;

int frame_size(ProcState* ps);

// The shift that turns an index into a byte offset.
Operand* array_index_shift(Type* element);

}  // namespace vorn
