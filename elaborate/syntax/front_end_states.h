// The two ways to elaborate. At the console a definition is compiled where it stands. In a file it is only
// declared, and compiled when it is first needed or when the file ends, so that definitions may come in any
// order.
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

// A VoidFeState has a form too while it compiles the body of a procedure, for the sake of error messages.
inline bool defers_definitions(FeState* state) { return state->form && !is_a<VoidFeState>(state); }

// Finishes the definition now or when the file ends, as the state wants it.
void schedule_definition(TopLevelDef* definition, Text* source, FeState* state);

// For references that the compiler makes to the global environment on its own account.
inline Global<VoidFeState*> system_fe_state;

}  // namespace vorn
