// Making and retiring contexts, and what must be done before every collection.
#pragma once

#include "runtime/runtime.h"

namespace vorn {

struct OpenEnv;

// Completes the start-up thread's context, which lives in the permanent area.
void SystemContext(Package* package);

// A context with a collected heap and a package of its own inside `env`. It becomes the calling thread's.
PROCEDURE(new_context, Context*(OpenEnv* env, Directory* working_directory, Key<int, "max-size">));

// Everything that was allocated in the context goes with it. free_context frees the default area alone.
void destroy_context(Context* context);
void free_context(Context* context);

// The area of the current context that holds the address, or null.
Area* pointer_area(Word address);

// The thunks run newest first.
void add_pre_gc_hook(Proc<void()>* thunk);

}  // namespace vorn
