// Type signatures: the byte strings under which types are interned, so that equal types are identical.
//
// A scalar is its letter. Counts and lengths take two bytes, the high one first.
//
//     [ element          s length element          t length name
//     p results arguments                          n: the same, with rest arguments
//     k results arguments keywords                 q: the same, with rest arguments
//
// Results and arguments are a count and that many signatures; keywords a count and, for each, the length of
// its name, the name and a signature.
//
// This is the system's table, which is permanent. The types that a program composes go into a second table
// that belongs to its context.
#pragma once

#include "runtime/type.h"

namespace vorn {

enum SignatureCode : char {
    bit_code = 'B',
    int_8_code = 'b',
    int_16_code = 'h',
    int_code = 'i',
    float_code = 'f',
    any_code = 'a',
    char_code = 'c',
    word_code = 'w',
    void_code = 'v',
    array_code = '[',
    static_array_code = 's',
    class_code = 't',
    proc_code = 'p',
    nary_proc_code = 'n',
    keyword_proc_code = 'k',
    nary_keyword_proc_code = 'q',
};

constexpr int type_intern_buckets = 256;

constexpr SignatureCode procedure_code(bool has_keywords, bool has_rest) {
    if (has_keywords) return has_rest ? nary_keyword_proc_code : keyword_proc_code;
    return has_rest ? nary_proc_code : proc_code;
}

Types* system_type_table();
Type* find_type(Types* table, std::string_view signature, int hash);
void enter_type(Types* table, Type* type, int hash);  // under its canonical string

// A class that is not known yet gets an incomplete placeholder, which later becomes the class.
Type* type_from_signature(std::string_view signature);
Type* class_named(std::string_view name);

// A method's type: the receiver's class goes first, and keywords without a name take it from the model.
ProcType* method_type(const TypeSpec& body, Type* receiver, const ProcType* model);
ProcType* with_receiver(const ProcType* method, Type* receiver);

}  // namespace vorn
