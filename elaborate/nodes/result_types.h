// The static types of operators and conditionals. The node is only where an error is reported.
#pragma once

#include "elaborate/nodes/node.h"

namespace vorn {

Type* generic_arith_result_type(Node* node, Type* left, Type* right,
                                int complain);  // else null on a mismatch
// `name` is the operator as a program writes it, for what a float operand is told.
Type* integer_arith_result_type(Node* node, Type* left, Type* right, const char* name);
Type* if_result_type(Node* node, Type* first, Type* second);

// The type in which an operation whose result has that type is computed. A word with a float is computed in
// floats, the word taking part by the int it holds, and the result then truncated to a word.
inline Type* computation_type(Type* result, Type* left, Type* right) {
    const bool has_float = left == type_of<float>() || right == type_of<float>();
    return result == type_of<Word>() && has_float ? type_of<float>() : result;
}

}  // namespace vorn
