// Returning from a signal handler with the thread's own thread-local storage.
//
// The return reloads GS from the descriptor table. A kernel keeps that table for each thread, but qemu-i386 7
// keeps one for the process, so the thread would go on with the storage of whichever was started last. Hence
// a handler writes its own entry just before it returns, and nobody else may write one until it has been
// loaded: the thread resumes in a stub that releases the table.
#pragma once

#include <ucontext.h>

namespace vorn {

// The first and the last thing that a handler does, if it is to return.
void enter_signal_handler(ucontext_t* interrupted);
void prepare_signal_return(ucontext_t* interrupted);

// Starting a thread writes the table too. The caller must not be stopped in between.
void acquire_descriptor_table();
void release_descriptor_table();

}  // namespace vorn
