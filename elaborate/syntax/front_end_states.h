// The two ways to elaborate. At the console a definition is compiled where it stands. In a file it is only
// declared, and compiled when it is first needed or when the file ends, so that definitions may come in any
// order.
//
// Compilers tell the two apart by the state's form, which a VoidFeState never has.
#pragma once

#include "elaborate/scopes/fe_state.h"

namespace vorn {

struct VoidFeState : FeState {
    INIT(int native_code);
};

struct DefaultFeState : FeState {
    INIT(Form* form, LoadedFile* file_info, Key<int, "native-code?">);
};

FeState* elaborator_fe_state();

// For references that the compiler makes to the global environment on its own account.
inline Global<VoidFeState*> system_fe_state;

}  // namespace vorn
