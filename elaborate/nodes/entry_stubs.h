// The code of interpreted closures. A caller puts the environment after the argument words, so there is a
// stub for each number of words, in two families: with a one-word result, and with a hidden result pointer.
#pragma once

#include "elaborate/nodes/closure_node.h"

namespace vorn {

extern "C" const char vorn_entry_stubs[], vorn_entry_stubs_end[];

inline bool is_entry_stub(Word code) {
    return code >= to_word(+vorn_entry_stubs) && code < to_word(+vorn_entry_stubs_end);
}

Word entry_stub_for(ClosureNode* procedure);

// Binds the argument words and runs the body. A single result comes back converted to its type, several in a
// vector.
Any interpret_call(const Word* arguments, InterpretedClosureEnv* environment);

}  // namespace vorn
