// Programs in several files.
//
// `include` elaborates a file as if its text stood in place. `require` loads it, once per context, into a
// package of its own and gives that a name; `import` copies the package's constants instead.
#pragma once

#include "runtime/any.h"

namespace vorn {

struct Env;
struct FeState;
struct File;
struct Form;
struct LoadedFile;
struct Node;
struct OpenEnv;
struct Package;

// What the `require` and `include` methods of the front-end states do. The name may be null.
Package* require_file(OpenEnv* env, Symbol* name, LoadedFile* loaded_file);
void include_file(File* file, OpenEnv* env, FeState* fe_state);

// package.name, and its assignment.
Node* package_ref(Node* package_node, Symbol* name, FeState* fe_state);
Node* package_set(Node* package_node, Symbol* name, Node* value, Form* form);
void check_package_access(Env* package, Symbol* name, Any where);

}  // namespace vorn
