// Array elements, as {aref array index} names them.
#pragma once

namespace vorn {

struct Env;
struct FeState;
struct Form;
struct Node;

// `target` is the aref form, standing after its head.
Node* compile_set_element(Form* target, Node* value, Env* env, FeState* state);

}  // namespace vorn
