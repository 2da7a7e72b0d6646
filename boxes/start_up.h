// Brings the whole system up, layer by layer.
#pragma once

namespace vorn {

// The collector scans the calling thread's stack up to the given address.
void start_system(void* stack_base);

// Starts the system and runs it on a command line.
void runtime_main(int count, const char* const* words);

}  // namespace vorn
