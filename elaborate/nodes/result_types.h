// The static types of operators and conditionals. The node is only where an error is reported.
#pragma once

#include "elaborate/nodes/node.h"

namespace vorn {

Type* generic_arith_result_type(Node* node, Type* left, Type* right,
                                int complain);  // else null on a mismatch
Type* integer_arith_result_type(Node* node, Type* left, Type* right);
Type* if_result_type(Node* node, Type* first, Type* second);

}  // namespace vorn
