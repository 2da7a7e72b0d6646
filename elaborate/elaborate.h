// Starts the compiler.
#pragma once

namespace vorn {

// Each relies on those before it.
void declare_reader();
void declare_scopes();
void declare_nodes();
void declare_x86();
void declare_syntax();
void declare_toplevel();

// Moves the globals declared so far into the global environment, and completes the system context.
void start_global_environment();

}  // namespace vorn
